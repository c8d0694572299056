package org.larkspan.cube;

/**
 * What the desktop host itself tells the player. The host is never told the player's
 * language (it lives in the game's record), so each text is in English with the traditional
 * and then the simplified Chinese beneath it, broken into lines that fit the message box.
 */
final class HostTexts {
    private HostTexts() {}

    /** The title of every box the host shows. */
    static final String TITLE = "Desktop 桌面版";

    /** The first coin pack of a run: there is no store, so the pack is given. */
    static final String FREE_PACKS = "This computer has no store:\n"
            + "coin packs are free here.\n"
            + "這台電腦沒有商店，金幣包免費。\n"
            + "这台电脑没有商店，金币包免费。";

    /** The video button on a day the desktop has already paid its reward. */
    static final String VIDEO_ONCE_A_DAY = "The desktop gives the video\n"
            + "reward once a day.\n"
            + "桌面版每天只給一次影片獎勵。\n"
            + "桌面版每天只给一次视频奖励。";

    /** A store page, the partner's page or the maker's other games. */
    static final String NO_STORE_PAGES = "Store pages are not\n"
            + "available on this computer.\n"
            + "這台電腦打不開商店頁面。\n"
            + "这台电脑打不开商店页面。";
}
