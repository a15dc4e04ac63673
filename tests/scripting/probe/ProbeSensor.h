#pragma once

#include <QString>
#include <QVariant>

// A host interface that Python subclasses: the host calls its virtuals.
class ProbeSensor
{
public:
    virtual ~ProbeSensor();
    virtual QString name() const = 0;
    virtual int id() const = 0;
    virtual QString label() const;
    virtual QVariant reading() const;
};
