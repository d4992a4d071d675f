import QtQuick

// Brings the program's window into one scene's state, step by step: prepare(0) is called, then,
// after the milliseconds it returns, prepare(1), and so on until a step returns nothing.
QtObject {
    required property Window window
    required property string state
    property var args: ({})

    // The first item named `name` under `from` (default: the whole window, popups included).
    function find(name, from) {
        const start = from || window.contentItem.parent || window.contentItem
        if (start.objectName === name)
            return start
        for (let i = 0; i < start.children.length; ++i) {
            const found = find(name, start.children[i])
            if (found)
                return found
        }
        return null
    }

    // The first item named `name`, failing the scene loudly when there is none.
    function get(name, from) {
        const item = find(name, from)
        if (!item)
            throw new Error("no item named " + name + " in scene " + state)
        return item
    }
}
