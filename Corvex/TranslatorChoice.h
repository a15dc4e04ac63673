#pragma once

#include <QJsonObject>
#include <QString>

// Which translation files the launcher tries, from the simulator's
// configuration. An empty name means that translator is not made.
struct TranslatorFiles
{
    QString productFile;
    QString qtFile;
};

// A language must be a plain code such as "zh_CN" or "en": it becomes part of
// a file name. Anything else is refused with a warning and treated as absent.
bool isPlainLanguageCode(const QString &language);

TranslatorFiles chooseTranslatorFiles(const QJsonObject &config, const QString &appDir);
