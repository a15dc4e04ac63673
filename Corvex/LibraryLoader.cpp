/*
 * Loads a shared library through QLibrary and logs the outcome: a missing file as a warning, a
 * failed load as critical with the loader's own error text.
 */
#include "LibraryLoader.h"

#include <QDebug>
#include <QFileInfo>
#include <QLibrary>

QLibrary *loadLibrary(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        qWarning() << "Library file not found at:" << path;
        return nullptr;
    }
    auto *library = new QLibrary(path);
    if (library->load()) {
        qDebug() << "Successfully loaded library:" << QFileInfo(path).fileName();
        return library;
    }
    qCritical() << "Failed to load library:" << path;
    qCritical() << "Error string:" << library->errorString();
    // The error text comes from this object, so it is logged first.
    delete library;
    return nullptr;
}
