#include "HostTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace HostTranslation {
namespace {

bool installed = false;
// Scopes open now, when the translation is not installed for good.
int openScopes = 0;

// The translation, loaded once for the process; null when it cannot be.
QTranslator *translator()
{
    static QTranslator *loaded = [] {
        auto *made = new QTranslator(QCoreApplication::instance());
        if (made->load(QStringLiteral(":/TROVA_WIN/translations/TROVA_WIN_zh_CN.qm")))
            return made;
        qWarning("TROVA_WIN: the host's translation cannot be loaded; reasons stay English");
        delete made;
        return static_cast<QTranslator *>(nullptr);
    }();
    return loaded;
}

} // namespace

void install()
{
    if (installed || !QCoreApplication::instance() || !translator())
        return;
    if (openScopes == 0)
        QCoreApplication::installTranslator(translator());
    installed = true;
}

Scope::Scope()
{
    if (!installed && QCoreApplication::instance() && openScopes++ == 0 && translator())
        QCoreApplication::installTranslator(translator());
}

Scope::~Scope()
{
    if (!installed && QCoreApplication::instance() && --openScopes == 0 && translator())
        QCoreApplication::removeTranslator(translator());
}

} // namespace HostTranslation
