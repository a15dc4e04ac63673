#pragma once

#include <QMetaType>

#include <memory>

// A message is an opaque shared block: the bridge hands it on unread. It
// travels through queued signals, so it is a Qt meta-type.
Q_DECLARE_METATYPE(std::shared_ptr<void>)
