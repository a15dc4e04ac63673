#include "TrovaPlugin.h"

#include <utility>

TrovaPlugin::TrovaPlugin(QString name, QString description, QString category, QString version,
                         QString uuid)
    : mName(std::move(name)),
      mDescription(std::move(description)),
      mCategory(std::move(category)),
      mVersion(std::move(version)),
      mUuid(std::move(uuid))
{
}

TrovaPlugin::~TrovaPlugin() = default;
