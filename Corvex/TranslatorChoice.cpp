/*
 * Picks translation files from the configured language without checking that they exist. The
 * language becomes part of a file name, so it has to pass isPlainLanguageCode(), which lets no
 * slash or dot through; a rejected one counts as no language.
 */
#include "TranslatorChoice.h"

#include <QJsonValue>
#include <QRegularExpression>

bool isPlainLanguageCode(const QString &language)
{
    // Matches "de", "zh_CN" and "zh_Hans_CN", but not "e" or "../de".
    static const QRegularExpression code(QStringLiteral("^[A-Za-z]{2,3}(_[A-Za-z0-9]{2,8}){0,2}$"));
    return code.match(language).hasMatch();
}

TranslatorFiles chooseTranslatorFiles(const QJsonObject &config, const QString &appDir)
{
    TranslatorFiles files;
    QString language;
    const QJsonValue value = config.value(QStringLiteral("__language"));
    // A missing key is undefined, not null, so it passes this test and reads as an empty language,
    // giving the name "Corvex_".
    if (!config.isEmpty() && !value.isNull()) {
        language = value.toString();
        if (language.isEmpty() || isPlainLanguageCode(language)) {
            files.productFile = appDir + QStringLiteral("Corvex_") + language;
        } else {
            qWarning("Corvex: the configured language '%s' is not a language code; ignored",
                     qUtf8Printable(language));
            language.clear();
        }
    }
    if (language.isEmpty() || language == QLatin1String("zh_CN"))
        files.qtFile = appDir + QStringLiteral("plugins") + QStringLiteral("/translations/qt_zh_CN.qm");
    return files;
}
