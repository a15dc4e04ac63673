"""Python values that a binding must refuse without crashing: values that
contain themselves, and values nested deeper than any conversion may go."""


def self_containing_list():
    value = [1]
    value.append(value)
    return value


def self_containing_dict():
    value = {'a': 1}
    value['b'] = {'c': value}
    return value


def cycle_through_a_tuple():
    inner = []
    inner.append((inner, 1))
    return inner


def nested(levels):
    """levels lists nested in each other around 1."""
    value = 1
    for _ in range(levels):
        value = [value]
    return value


def nested_dicts(levels):
    """levels dicts nested in each other."""
    value = {}
    for _ in range(levels - 1):
        value = {'k': value}
    return value
