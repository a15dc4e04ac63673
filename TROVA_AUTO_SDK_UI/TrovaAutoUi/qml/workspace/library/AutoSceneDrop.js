.pragma library

// What a drop of a dragged scene-library row sends. A row is
// { key, folderKey, order }: its key, the key of the folder holding it
// ("" for the root) and its place among its siblings. The answer is
// { accept, folderKey, index }; a drop that would leave the row where it is
// is not accepted and sends nothing.

// The end of a folder for a folder move.
var endIndex = 2147483647

// A folder dropped on a folder row: into it (the middle band), or before or
// after it among that row's siblings.
function folderDrop(source, target, dropAfter, dropInto) {
    var folderKey = dropInto ? target.key : target.folderKey
    var index = dropInto ? endIndex : target.order + (dropAfter ? 1 : 0)
    // Taking the row out of its own folder moves the later places up.
    if (!dropInto && folderKey === source.folderKey && source.order < index)
        index -= 1
    return { accept: folderKey !== source.folderKey || index !== source.order, folderKey: folderKey, index: index }
}

// A scene dropped on any row: at the end of a folder row's folder (-1), or
// before or after a scene row.
function sceneDrop(source, target, targetIsFolder, dropAfter) {
    var folderKey = targetIsFolder ? target.key : target.folderKey
    var index = targetIsFolder ? -1 : target.order + (dropAfter ? 1 : 0)
    if (index >= 0 && folderKey === source.folderKey && source.order < index)
        index -= 1
    return { accept: index < 0 || folderKey !== source.folderKey || index !== source.order,
             folderKey: folderKey, index: index }
}
