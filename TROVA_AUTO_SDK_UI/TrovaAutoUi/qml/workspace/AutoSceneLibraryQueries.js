.pragma library

// Queries on the host's raw folder list (`sceneFolderItems`: id "folder:<n>",
// rawId, name, parentFolderId, orderIndex, sceneType).

var rootName = "根目录"

function folderByKey(folders, key) {
    for (var i = 0; i < folders.length; ++i) {
        if (folders[i].id === key)
            return folders[i]
    }
    return null
}

// The folder's name; the root's for the empty key or a folder not listed.
function folderName(folders, key) {
    var folder = key ? folderByKey(folders, key) : null
    return folder ? String(folder.name) : rootName
}

// The key of the folder's parent; "" for the root.
function folderParent(folders, key) {
    var folder = key ? folderByKey(folders, key) : null
    return folder && Number(folder.parentFolderId) > 0 ? "folder:" + folder.parentFolderId : ""
}

// The copy targets: the root, then every folder of the type in tree order,
// each named by its path and indented by its depth. A folder whose parent
// is not listed, or that sits on a loop of parents, counts as a root folder,
// as the tree shows it.
function folderOptions(folders, sceneType) {
    var ofType = folders.filter(function(folder) { return folder.sceneType === sceneType })
    var known = {}
    ofType.forEach(function(folder) { known[folder.id] = true })
    var parentOf = function(folder) {
        var parent = Number(folder.parentFolderId) > 0 ? "folder:" + folder.parentFolderId : ""
        return known[parent] ? parent : ""
    }
    var byOrder = function(a, b) {
        var orderA = Number(a.orderIndex) || 0
        var orderB = Number(b.orderIndex) || 0
        return orderA !== orderB ? orderA - orderB : String(a.id).localeCompare(String(b.id))
    }
    var options = [{ id: "", name: rootName }]
    var visited = {}
    var visit = function(folder, depth, path) {
        visited[folder.id] = true
        var names = path.concat([String(folder.name)])
        options.push({ id: folder.id, name: "\u3000".repeat(depth) + names.join(" / ") })
        ofType.filter(function(child) { return !visited[child.id] && parentOf(child) === folder.id })
              .sort(byOrder)
              .forEach(function(child) { if (!visited[child.id]) visit(child, depth + 1, names) })
    }
    ofType.filter(function(folder) { return parentOf(folder) === "" }).sort(byOrder)
          .forEach(function(folder) { visit(folder, 0, []) })
    // What a loop of parents keeps from the root.
    ofType.filter(function(folder) { return !visited[folder.id] }).sort(byOrder)
          .forEach(function(folder) { if (!visited[folder.id]) visit(folder, 0, []) })
    return options
}
