/*
 * Holds one set of read objects together with the file state and settings they were read under.
 * keep() replaces whatever was held, and take() moves the objects out on a full match and empties
 * the store either way, so a second take() fails.
 */
#include "HostPreviewedObjects.h"

#include <QFileInfo>

bool HostPreviewedObjects::File::operator==(const File &other) const
{
    return path == other.path && size == other.size && modified == other.modified && changed == other.changed;
}

HostPreviewedObjects::File HostPreviewedObjects::File::of(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.absoluteFilePath(), info.size(), info.lastModified(), info.metadataChangeTime()};
}

void HostPreviewedObjects::keep(const File &before, const HostTrajectoryCsv::Settings &settings,
                                const QVector<HostTrajectoryCsv::Object> &objects)
{
    clear();
    // A missing file has size -1 and equals any other missing one, so the size is tested before
    // the states are compared.
    if (before.size < 0 || !(File::of(before.path) == before))
        return;
    mFile = before;
    mSettings = settings;
    mObjects = objects;
}

bool HostPreviewedObjects::take(const QString &path, const HostTrajectoryCsv::Settings &settings,
                                QVector<HostTrajectoryCsv::Object> *objects)
{
    const bool same = !mObjects.isEmpty() && mFile == File::of(path) && mSettings == settings;
    if (same)
        *objects = std::move(mObjects);
    clear();
    return same;
}

void HostPreviewedObjects::clear()
{
    mFile = {};
    mSettings = {};
    mObjects = {};
}
