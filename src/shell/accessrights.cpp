/*
 * Decides access from the User_Info passed in and keeps no state. Each right depends on isAccount,
 * so a negative user id is refused even when its group is 0.
 */
#include "accessrights.h"

#include "cusermanage.h"

namespace AccessRights {

namespace {
bool isAccount(const User_Info &user)
{
    return user.nUserId >= 0;
}
} // namespace

bool isAdministrator(const User_Info &user)
{
    return isAccount(user) && user.nGroup == 0;
}

bool mayOpenPage(const User_Info &user, int page)
{
    // The range check precedes the administrator shortcut, so page 4 (PageCount) is refused to
    // administrators too.
    if (page < 0 || page >= PageCount || !isAccount(user))
        return false;
    if (isAdministrator(user))
        return true;
    switch (page) {
    case HomePage:
        return user.bHomePage;
    case InputConfiguration:
        return user.bInputConfiguration;
    case OutputConfiguration:
        return user.bOutputConfiguration;
    case ScreenGroupManagement:
        return user.bScreenGroupManagement;
    default:
        return false;
    }
}

bool mayOpenClientSetup(const User_Info &user)
{
    return isAdministrator(user) || (isAccount(user) && user.bSystemManagement);
}

bool mayUseAdministratorTools(const User_Info &user)
{
    return isAdministrator(user);
}

int firstAllowedPage(const User_Info &user)
{
    // Pages are tried in enum order: an ordinary account with only the output and screen group
    // rights gets 2.
    for (int page = 0; page < PageCount; ++page) {
        if (mayOpenPage(user, page))
            return page;
    }
    return -1;
}

} // namespace AccessRights
