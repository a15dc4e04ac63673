/*
 * Registers replacements for the interface font in Qt's substitution table.
 */
#include "TrovaInterfaceFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void TrovaInterfaceFont::substituteWhereMissing()
{
    const QString family = QLatin1String(Family);
    // A repeated call also ends here, since the first one left substitutes behind.
    if (QFontDatabase().hasFamily(family) || !QFont::substitutes(family).isEmpty())
        return;
    QFont::insertSubstitutions(family, {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                        QStringLiteral("WenQuanYi Micro Hei")});
}
