/*
 * Loads the Chinese translation from the application's resources and installs it into the running
 * application.
 */
#include "HostTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace HostTranslation {

void install()
{
    static bool installed = false;
    // The flag is set only after a successful load, so a call that came too early or failed can be
    // repeated.
    if (installed || !QCoreApplication::instance())
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/TROVA_WIN/translations/TROVA_WIN_zh_CN.qm"))) {
        qWarning("TROVA_WIN: the host's translation cannot be loaded; reasons stay English");
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = true;
}

} // namespace HostTranslation
