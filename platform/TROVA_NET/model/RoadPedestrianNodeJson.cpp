/*
 * Writes the settings of a pedestrian node as compact JSON text and reads them back. An object
 * holds three parts: generations, distributions and decisions, where each decision carries a list
 * in the same form as the distributions. Reading is strict about whole numbers and works on a
 * copy, so a text that is refused leaves the node as it was.
 */
#include "RoadPedestrianNodeJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <iterator>
#include <limits>

namespace TROVA_NET::RoadPedestrianNodeJson {
namespace {

// The position is the value of RoadPedestrianNodeKind in both directions, so the order must follow
// the enum.
const char *const KindNames[] = {"start", "end", "decision"};

// JSON keys are text, so the path ids are written as decimal strings: 60 with ratios 70 for path 3
// and 30 for path 5 becomes {"duration":60,"ratios":{"3":70,"5":30}}.
QJsonArray distributionsJson(const QVector<RoadPedestrianDistribution> &distributions)
{
    QJsonArray list;
    for (const RoadPedestrianDistribution &d : distributions) {
        QJsonObject ratios;
        for (auto it = d.pathRatios.cbegin(); it != d.pathRatios.cend(); ++it)
            ratios.insert(QString::number(it.key()), it.value());
        list.append(QJsonObject{{"duration", d.duration}, {"ratios", ratios}});
    }
    return list;
}

// A whole number within int; false for anything else.
bool wholeNumber(const QJsonValue &value, int *number)
{
    // Anything but a number becomes NaN and is refused, as is 2.5, while 60.0 passes as 60. The
    // range must be tested before the cast, since converting a double that does not fit an int is
    // undefined.
    const double d = value.toDouble(std::nan(""));
    if (!value.isDouble() || d != std::floor(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        return false;
    *number = int(d);
    return true;
}

bool key(const QString &text, int *number)
{
    bool ok = false;
    *number = text.toInt(&ok);
    return ok;
}

// Appends as it goes, so after a failure the list may be partly filled; callers pass one they can
// throw away. An item that is no object fails for want of a duration, but missing ratios read as
// none.
bool readDistributions(const QJsonValue &value, QVector<RoadPedestrianDistribution> *distributions)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &item : value.toArray()) {
        RoadPedestrianDistribution d;
        const QJsonObject ratios = item.toObject().value("ratios").toObject();
        if (!wholeNumber(item.toObject().value("duration"), &d.duration))
            return false;
        for (auto it = ratios.begin(); it != ratios.end(); ++it) {
            int path = 0;
            int ratio = 0;
            if (!key(it.key(), &path) || !wholeNumber(it.value(), &ratio))
                return false;
            d.pathRatios.insert(path, ratio);
        }
        distributions->append(d);
    }
    return true;
}

} // namespace

QString kindName(RoadPedestrianNodeKind kind)
{
    return QString::fromLatin1(KindNames[int(kind)]);
}

bool kindFromName(const QString &name, RoadPedestrianNodeKind *kind)
{
    for (int i = 0; i < int(std::size(KindNames)); ++i) {
        if (name == QLatin1String(KindNames[i])) {
            *kind = RoadPedestrianNodeKind(i);
            return true;
        }
    }
    return false;
}

QString settings(const RoadPedestrianNode &node)
{
    QJsonArray generations;
    for (const RoadPedestrianGeneration &g : node.generations)
        generations.append(QJsonObject{{"duration", g.duration}, {"count", g.count}, {"composition", g.compositionId}});
    QJsonObject decisions;
    for (auto it = node.decisions.cbegin(); it != node.decisions.cend(); ++it)
        decisions.insert(QString::number(it.key()), distributionsJson(it.value()));
    const QJsonObject object{{"generations", generations},
                             {"distributions", distributionsJson(node.distributions)},
                             {"decisions", decisions}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool readSettings(const QString &text, RoadPedestrianNode *node)
{
    // Text that is not valid JSON gives an empty object, which the tests for the three parts below
    // then refuse.
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    // The copy keeps the fields that are not settings. Its lists are cleared because the reading
    // below adds to them.
    RoadPedestrianNode read = *node;
    read.generations.clear();
    read.distributions.clear();
    read.decisions.clear();
    // Tested explicitly because toArray() and toObject() turn a wrong type into an empty value
    // without complaint. Empty parts are fine, but none may be missing.
    if (!object.value("generations").isArray() || !object.value("decisions").isObject()
        || !readDistributions(object.value("distributions"), &read.distributions))
        return false;
    for (const QJsonValue &item : object.value("generations").toArray()) {
        RoadPedestrianGeneration g;
        int composition = 0;
        const QJsonObject o = item.toObject();
        if (!wholeNumber(o.value("duration"), &g.duration) || !wholeNumber(o.value("count"), &g.count)
            || !wholeNumber(o.value("composition"), &composition))
            return false;
        g.compositionId = composition;
        read.generations.append(g);
    }
    const QJsonObject decisions = object.value("decisions").toObject();
    for (auto it = decisions.begin(); it != decisions.end(); ++it) {
        int k = 0;
        QVector<RoadPedestrianDistribution> distributions;
        if (!key(it.key(), &k) || !readDistributions(it.value(), &distributions))
            return false;
        read.decisions.insert(k, distributions);
    }
    *node = read;
    return true;
}

} // namespace TROVA_NET::RoadPedestrianNodeJson
