/*
 * Supplies fixed texts for whichever of label and reading a subclass leaves unoverridden.
 */
#include "ProbeSensor.h"

ProbeSensor::~ProbeSensor() = default;

QString ProbeSensor::label() const
{
    return QStringLiteral("host-label");
}

QVariant ProbeSensor::reading() const
{
    return QStringLiteral("host-reading");
}
