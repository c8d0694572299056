// What the page's host itself tells the player (web/host.js). The host is never told the
// player's language (it lives in the game's record), so each text is in English with the
// traditional and then the simplified Chinese beneath it, in lines that fit the message box.
// Plain JSON inside: the font subset is made from these texts too (tools/fontsubset).
window.LarkspanHostTexts = {
  "title": "Web 網頁版",
  "freePacks": "This page has no store:\ncoin packs are free here.\n這個網頁沒有商店，金幣包免費。\n这个网页没有商店，金币包免费。",
  "videoOnceADay": "The page gives the video\nreward once a day.\n網頁版每天只給一次影片獎勵。\n网页版每天只给一次视频奖励。",
  "popupBlocked": "The browser kept the page\nfrom opening a new tab.\n瀏覽器擋下了新分頁。\n浏览器挡下了新标签页。"
};
