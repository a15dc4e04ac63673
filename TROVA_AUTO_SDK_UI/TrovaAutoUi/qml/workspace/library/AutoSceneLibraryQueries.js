.pragma library

// Queries on the host's raw folder list (`sceneFolderItems`: id "folder:<n>",
// rawId, name, parentFolderId, orderIndex, sceneType).

var rootName = "根目录"

// A path of this many names or more is shown by its last ones, and no
// folder is indented deeper: the options stay short however deep folders
// nest.
var longestPath = 8
var deepestIndent = 16

// The folders of the type in tree order, each with its depth: the children
// of one parent sorted by "orderIndex" (missing read as 0), then by "id" in
// locale order. A folder whose parent is not listed, or that sits on a loop
// of parents, counts as a root folder, as the tree shows it. Linear in the
// number of folders (but for sorting siblings), however deep they nest.
function folderTree(folders, sceneType) {
    var ofType = folders.filter(function(folder) { return folder.sceneType === sceneType })
    var known = {}
    ofType.forEach(function(folder) { known[folder.id] = true })
    var children = {}
    ofType.forEach(function(folder) {
        var parent = Number(folder.parentFolderId) > 0 ? "folder:" + folder.parentFolderId : ""
        parent = known[parent] ? parent : ""
        if (!children[parent])
            children[parent] = []
        children[parent].push(folder)
    })
    var byOrder = function(a, b) {
        var orderA = Number(a.orderIndex) || 0
        var orderB = Number(b.orderIndex) || 0
        return orderA !== orderB ? orderA - orderB : String(a.id).localeCompare(String(b.id))
    }
    for (var key in children)
        children[key].sort(byOrder)
    var tree = []
    var visited = {}
    var walk = function(roots) {
        var stack = roots.slice().reverse().map(function(folder) { return { folder: folder, depth: 0 } })
        while (stack.length > 0) {
            var next = stack.pop()
            if (visited[next.folder.id])
                continue
            visited[next.folder.id] = true
            tree.push(next)
            var below = children[next.folder.id] || []
            for (var i = below.length - 1; i >= 0; --i)
                stack.push({ folder: below[i], depth: next.depth + 1 })
        }
    }
    walk(children[""] || [])
    // What a loop of parents keeps from the root.
    walk(ofType.filter(function(folder) { return !visited[folder.id] }).sort(byOrder))
    return tree
}

// The folder keys of the type in tree order.
function folderKeys(folders, sceneType) {
    return folderTree(folders, sceneType).map(function(entry) { return entry.folder.id })
}

// The copy targets: the root, then every folder of the type in tree order,
// each named by its path (its last names when it is long) and indented by
// its depth.
function folderOptions(folders, sceneType) {
    var options = [{ id: "", name: rootName }]
    var path = []
    folderTree(folders, sceneType).forEach(function(entry) {
        path.length = entry.depth
        path.push(String(entry.folder.name))
        var shown = path.length > longestPath ? ["\u2026"].concat(path.slice(path.length - longestPath)) : path
        options.push({ id: entry.folder.id,
                       name: "\u3000".repeat(Math.min(entry.depth, deepestIndent)) + shown.join(" / ") })
    })
    return options
}
