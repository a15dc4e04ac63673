.pragma library

// The nearest ancestor of `item` that publishes a fieldAccentColor (a card),
// or null.
function accentSource(item) {
    for (var ancestor = item ? item.parent : null; ancestor; ancestor = ancestor.parent) {
        if (ancestor.fieldAccentColor !== undefined)
            return ancestor
    }
    return null
}
