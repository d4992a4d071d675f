import QtQuick

// The companion's scenes, reached through its shell as a user would reach them.
SceneDriver {
    id: driver

    function prepare(step) {
        const shell = get("macShell")
        const sidebar = shell.sidebar
        const area = shell.designArea
        if (step > 0)
            return state === "inspector" ? inspectorStep(step, area) : undefined
        switch (state) {
        case "shown":
            return 900
        case "slide":
            get("slidePager").currentIndex = args.index
            return 900
        case "selectedTile":
            area.selectedTileId = args.tileId
            return 900
        case "tour": {
            const tour = get("macTour")
            for (let i = 0; i < args.step; ++i)
                tour.next()
            return 900
        }
        case "catalog":
            area.catalog.showTab(args.tab)
            return 900
        case "pageMenu": {
            const entry = sidebar.pageList.itemAtIndex(1)
            sidebar.pageMenu.openFor(entry, entry.deckId, entry.name, entry.targetApp, 120, 30)
            return 900
        }
        case "deviceMenu":
            sidebar.deviceMenu.openFor(sidebar.devicesCard, "dev_pixel", "Pixel", 120, 40)
            return 900
        case "renameDialog":
            sidebar.renameDialog.openFor("deck_dev", "Developer")
            return 900
        case "targetAppDialog":
            sidebar.targetAppDialog.openFor("deck_dev", "Code")
            return 900
        case "aboutDialog":
        case "helpDialog":
        case "changelogDialog":
        case "pairingDialog":
            sidebar[state].open()
            return 900
        case "webPairing":
            // The switch for a phone without the app, on the welcome screen or in the dialog.
            if (args.dialog)
                sidebar.pairingDialog.open()
            get("webPairingSwitch").toggle()
            return 900
        case "devicePage":
            get("devicePager").currentIndex = args.index
            return 900
        case "shareFailure":
            sidebar.screenSharePanel.showFailure("ScreenCaptureException(PERMISSION_DENIED): capture refused")
            return 900
        case "inspector":
            area.selectedTileId = args.tileId
            return 700
        }
        throw new Error("unknown computer scene " + state)
    }

    // The inspector once shown: scrolled, then with its action list, colour dialog or GIF picker open.
    function inspectorStep(step, area) {
        if (step > 1)
            return undefined
        const inspector = get("inspectorPanel", area)
        const flick = get("inspectorScroll", inspector)
        flick.contentY = Math.max(0, flick.contentHeight - flick.height) * args.scroll
        switch (args.open) {
        case "actions":
            get("actionType", inspector).popup.open()
            return 700
        case "color":
            get("customColorButton", inspector).clicked()
            return 700
        case "gif":
            get("searchGiphy", inspector).clicked()
            return 1500
        }
        return 700
    }
}
