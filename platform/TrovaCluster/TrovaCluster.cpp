#include "ITrovaCluster.h"

#include <QtGlobal>

namespace {

// The node of a distributed run; this stand-in runs everything locally.
class LocalClusterNode : public ITrovaCluster
{
public:
    bool start() override
    {
        qInfo("TrovaCluster: distributed run started");
        return true;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT ITrovaCluster *classFactory()
{
    static LocalClusterNode node;
    return &node;
}
