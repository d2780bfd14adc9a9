#ifndef STYLEDFIXTURE_H
#define STYLEDFIXTURE_H

#include "testfixture.h"

#include <QTranslator>

// Pages and dialogs drawn as at a real start: the application's style sheet (its
// pictures found through "style" in the working folder, as the sheet names them), its
// font and the kit's resources, with an administrator logged in. setLanguage(1) loads
// the English catalogue; every test ends in Chinese again.
class StyledFixture : public TestFixture
{
    Q_OBJECT
public:
    StyledFixture();

protected slots:
    void initTestCase() override;
    void cleanup() override;

protected:
    // 0 Chinese, 1 English.
    void setLanguage(int language);

private:
    QTranslator m_english;
};

#endif // STYLEDFIXTURE_H
