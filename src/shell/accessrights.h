#ifndef ACCESSRIGHTS_H
#define ACCESSRIGHTS_H

struct User_Info;

// What the account admitted at login may use. An administrator (group 0) may use
// everything; an ordinary account only the pages whose right flags it has, and the
// client set-up dialog only with the system-management right (its import can
// replace the account file). The empty account (nobody logged in) may use nothing.
namespace AccessRights {

enum Page { HomePage = 0, InputConfiguration = 1, OutputConfiguration = 2, ScreenGroupManagement = 3, PageCount = 4 };

bool isAdministrator(const User_Info &user);
bool mayOpenPage(const User_Info &user, int page);
bool mayOpenClientSetup(const User_Info &user);
// Peripheral control and split-window layouts carry no right flag of their own:
// administrators only.
bool mayUseAdministratorTools(const User_Info &user);
// First page the account may open; -1 when none.
int firstAllowedPage(const User_Info &user);

} // namespace AccessRights

#endif // ACCESSRIGHTS_H
