#include "tools/soundgen/VoiceLines.h"

namespace lark::sound {
namespace {

// ma: a bright girl, high and quick; zo: a cheeky boy, fast; gm: the old wizard, low and slow.
constexpr SpeakerVoice kVoices[] = {
    {Speaker::Ma, "ma", "f4", 72, 165},
    {Speaker::Zo, "zo", "m3", 62, 185},
    {Speaker::Gm, "gm", "grandpa", 28, 148},
};

constexpr std::string_view kMandarin = "cmn-latn-pinyin";
constexpr std::string_view kEnglish = "en-us";

using enum Speaker;

// The characters speak Mandarin, the language of the game's home players; the start line
// that English players also hear ends in English. Hint lines are short (the head moves
// for 0.8 s); urging lines end before their answer comes 2.5 s later.
constexpr VoiceLine kLines[] = {
    // Hints, just after one is bought.
    {"sound/zoHint01.wav", Zo, kMandarin, "kan4 zhe4 li3!", "看這裡！ Look here!"},
    {"sound/zoHint02.wav", Zo, kMandarin, "gei3 ni3 ti2 shi4!", "給你提示！ A hint for you!"},
    {"sound/zoHint03.wav", Zo, kMandarin, "fang4 zhe4 bian1!", "放這邊！ Put it here!"},
    {"sound/gmHint04.wav", Gm, kMandarin, "ti2 shi4 lai2 le5.", "提示來了。 Here is a hint."},
    {"sound/gmHint05.wav", Gm, kMandarin, "zi3 xi4 kan4 kan4.", "仔細看看。 Look closely."},
    {"sound/gmHint06.wav", Gm, kMandarin, "jiu4 shi4 zhe4 kuai4.", "就是這塊。 This is the piece."},
    {"sound/maHint07.wav", Ma, kMandarin, "ti2 shi4 lai2 luo5!", "提示來囉！ Here comes a hint!"},
    {"sound/maHint08.wav", Ma, kMandarin, "zhe4 yang4 fang4!", "這樣放！ Put it like this!"},
    {"sound/maHint09.wav", Ma, kMandarin, "ni3 ke3 yi3 de5!", "你可以的！ You can do it!"},
    // Urging lines of ma, every 25 s of play.
    {"sound/ma101.wav", Ma, kMandarin, "hai2 mei2 hao3 ma5?", "還沒好嗎？ Not done yet?"},
    {"sound/ma102.wav", Ma, kMandarin, "yao4 bu2 yao4 zhuan3 yi2 xia4?",
     "要不要轉一下？ Try turning one?"},
    {"sound/ma103.wav", Ma, kMandarin, "jia1 you2! jia1 you2!", "加油！加油！ Go, go!"},
    {"sound/ma104.wav", Ma, kMandarin, "wo3 xiang3 kan4 da2 an4.",
     "我想看答案。 I want to see the answer."},
    {"sound/ma105.wav", Ma, kMandarin, "ni3 shui4 zhao2 le5 ma5?",
     "你睡著了嗎？ Did you fall asleep?"},
    {"sound/ma106.wav", Ma, kMandarin, "zhe4 kuai4 fang4 na3 li3?",
     "這塊放哪裡？ Where does this piece go?"},
    {"sound/ma108.wav", Ma, kMandarin, "man4 man4 lai2, bie2 ji2.",
     "慢慢來，別急。 Take your time."},
    {"sound/ma109.wav", Ma, kMandarin, "shi4 shi4 jiao3 luo4 ba5!",
     "試試角落吧！ Try the corners!"},
    {"sound/ma110.wav", Ma, kMandarin, "dian3 yi2 xia4 jiu4 hui4 zhuan3.",
     "點一下就會轉。 Tap a piece to turn it."},
    {"sound/ma111.wav", Ma, kMandarin, "jiu4 cha4 yi4 dian3 dian3!",
     "就差一點點！ Just a little more!"},
    // ma answering gm302.
    {"sound/ma114.wav", Ma, kMandarin, "yuan2 lai2 ru2 ci3!", "原來如此！ I see!"},
    // zo answering ma101 to ma106 (201-206) and gm301 (213); 209 and 210 urge on their own.
    {"sound/zo201.wav", Zo, kMandarin, "kuai4 le5, kuai4 le5!", "快了，快了！ Almost, almost!"},
    {"sound/zo202.wav", Zo, kMandarin, "dui4 o5, wo3 shi4 shi4!",
     "對喔，我試試！ Oh right, let me try!"},
    {"sound/zo203.wav", Zo, kMandarin, "jiao1 gei3 wo3 ba5!", "交給我吧！ Leave it to me!"},
    {"sound/zo204.wav", Zo, kMandarin, "wo3 zhi1 dao4! wo3 zhi1 dao4!",
     "我知道！我知道！ I know, I know!"},
    {"sound/zo205.wav", Zo, kMandarin, "wo3 zai4 xiang3 la5!", "我在想啦！ I am thinking!"},
    {"sound/zo206.wav", Zo, kMandarin, "bu4 xing2, zi4 ji3 xiang3!",
     "不行，自己想！ No way, think for yourself!"},
    {"sound/zo209.wav", Zo, kMandarin, "hao3 wu2 liao2 o5.", "好無聊喔。 So bored..."},
    {"sound/zo210.wav", Zo, kMandarin, "huan4 wo3 wan2 la5!", "換我玩啦！ My turn to play!"},
    {"sound/zo213.wav", Zo, kMandarin, "shi4, ye2 ye5!", "是，爺爺！ Yes, grandpa!"},
    // gm urging (301, 302) and celebrating in the result dialog (303-307).
    {"sound/gm301.wav", Gm, kMandarin, "nian2 qing1 ren2, yao4 nai4 xin1.",
     "年輕人，要耐心。 Young one, be patient."},
    {"sound/gm302.wav", Gm, kMandarin, "xian1 fang4 da4 de5.", "先放大的。 The big piece first."},
    {"sound/gm303.wav", Gm, kMandarin, "zuo4 de5 hao3!", "做得好！ Well done!"},
    {"sound/gm304.wav", Gm, kMandarin, "tai4 li4 hai4 le5!", "太厲害了！ Amazing!"},
    {"sound/gm305.wav", Gm, kMandarin, "guo4 guan1 luo5, gong1 xi3!",
     "過關囉，恭喜！ Stage cleared, congratulations!"},
    {"sound/gm306.wav", Gm, kMandarin, "zhen1 cong1 ming2!", "真聰明！ So clever!"},
    {"sound/gm307.wav", Gm, kMandarin, "he1 he1, piao4 liang5!", "呵呵，漂亮！ Ho ho, beautiful!"},
    // Start lines over a chime: StartTW also plays for English, so zo answers in English.
    {"sound/StartTW.wav", Ma, kMandarin, "chu1 fa1 luo5!", "出發囉！ Off we go!"},
    {"sound/StartTW.wav", Zo, kEnglish, "Let's go!", "Let's go!"},
    {"sound/StartCN.wav", Ma, kMandarin, "chu1 fa1 la5!", "出发啦！ Off we go!"},
    {"sound/StartCN.wav", Zo, kMandarin, "zou3 ba5!", "走吧！ Let's go!"},
};

}  // namespace

std::span<const VoiceLine> voiceLines() {
    return kLines;
}

const SpeakerVoice& voiceOf(Speaker speaker) {
    for (const SpeakerVoice& v : kVoices) {
        if (v.speaker == speaker) {
            return v;
        }
    }
    return kVoices[0];
}

}  // namespace lark::sound
