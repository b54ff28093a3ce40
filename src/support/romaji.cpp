// Romanised words to katakana by 209 ordered rewrite passes.
#include <cstring>

#include "support/memory.h"
#include "support/sjis.h"

namespace {

struct romaji_rule {
    const char *pattern;
    const char *replacement;
};

// Applied in order, each over the whole word; later rules see the katakana of earlier ones.
// '^' marks the start and '$' the end of the word; the last two rules remove the markers.
const romaji_rule romaji_rules[] = {
    {"-", "="}, {"dd", "ッd"}, {"kk", "ッk"}, {"ss", "ッs"}, {"tt", "ッt"}, {"mb", "nb"},
    {"mp", "np"}, {"mv", "nv"}, {"mm", "nm"}, {"x", "ks"}, {"f$", "v$"}, {"ph", "f"},
    {"^ia", "ya"}, {"^ii", "yi"}, {"^iu", "yu"}, {"^ie", "ye"}, {"^io", "yo"}, {"ar$", "a-ru$"},
    {"ir$", "ia$"}, {"or$", "o-ru$"}, {"rha", "ra"}, {"rhi", "ri"}, {"rhu", "ru"},
    {"rhe", "re"}, {"rho", "ro"}, {"ra", "ラ"}, {"ri", "リ"}, {"ru", "ル"}, {"re", "レ"},
    {"ro", "ロ"}, {"ir", "ia"}, {"ur", "ua"}, {"er", "ea"}, {"i'r", "i-a"}, {"u'r", "u-a"},
    {"e'r", "e-a"}, {"ach$", "aハ$"}, {"uch$", "uフ$"}, {"och$", "oホ$"}, {"ar", "aル"}, {"'", "-"},
    {"qu", "kw"}, {"tya", "チャ"}, {"tyi", "チィ"}, {"tyu", "チュ"}, {"tye", "チェ"}, {"tyo", "チョ"},
    {"sha", "シャ"}, {"shi", "シ"}, {"shu", "シュ"}, {"she", "シェ"}, {"sho", "ショ"}, {"tha", "サ"},
    {"thi", "シ"}, {"thu", "ス"}, {"the", "セ"}, {"tho", "ソ"}, {"th", "ス"}, {"cha", "ハ"},
    {"chi", "ヒ"}, {"chu", "フ"}, {"che", "ヘ"}, {"cho", "ホ"}, {"ch", "ヒ"}, {"kha", "ハ"},
    {"khi", "ヒ"}, {"khu", "フ"}, {"khe", "ヘ"}, {"kho", "ホ"}, {"kh", "ヒ"}, {"dha", "ザ"},
    {"dhi", "ジ"}, {"dhu", "ズ"}, {"dhe", "ゼ"}, {"dho", "ゾ"}, {"dh", "ズ"}, {"lha", "ラ"},
    {"lhi", "リ"}, {"lhu", "ル"}, {"lhe", "レ"}, {"lho", "ロ"}, {"hwa", "ホワ"}, {"hwi", "フイ"},
    {"hwu", "フウ"}, {"hwe", "フエ"}, {"hwo", "フオ"}, {"hya", "ヒャ"}, {"hyi", "ヒィ"}, {"hyu", "ヒュ"},
    {"hye", "ヒェ"}, {"hyo", "ヒョ"}, {"ya", "ヤ"}, {"yu", "ユ"}, {"yo", "ヨ"}, {"my", "ミュ"},
    {"ba", "バ"}, {"bi", "ビ"}, {"bu", "ブ"}, {"be", "ベ"}, {"bo", "ボ"}, {"ca", "カ"}, {"ci", "キ"},
    {"cu", "ク"}, {"ce", "ケ"}, {"co", "コ"}, {"da", "ダ"}, {"di", "ディ"}, {"du", "ドゥ"}, {"de", "デ"},
    {"do", "ド"}, {"fa", "ファ"}, {"fi", "フィ"}, {"fu", "フ"}, {"fe", "フェ"}, {"fo", "フォ"},
    {"ga", "ガ"}, {"gi", "ギ"}, {"gu", "グ"}, {"ge", "ゲ"}, {"go", "ゴ"}, {"ha", "ハ"}, {"hi", "ヒ"},
    {"hu", "フ"}, {"he", "ヘ"}, {"ho", "ホ"}, {"ja", "ジャ"}, {"ji", "ジ"}, {"ju", "ジュ"},
    {"je", "ジェ"}, {"jo", "ジョ"}, {"ka", "カ"}, {"ki", "キ"}, {"ku", "ク"}, {"ke", "ケ"}, {"ko", "コ"},
    {"la", "ラ"}, {"li", "リ"}, {"lu", "ル"}, {"le", "レ"}, {"lo", "ロ"}, {"ma", "マ"}, {"mi", "ミ"},
    {"mu", "ム"}, {"me", "メ"}, {"mo", "モ"}, {"na", "ナ"}, {"ni", "ニ"}, {"nu", "ヌ"}, {"ne", "ネ"},
    {"no", "ノ"}, {"pa", "パ"}, {"pi", "ピ"}, {"pu", "プ"}, {"pe", "ペ"}, {"po", "ポ"}, {"qu", "ク"},
    {"sa", "サ"}, {"si", "シ"}, {"su", "ス"}, {"se", "セ"}, {"so", "ソ"}, {"ta", "タ"}, {"ti", "ティ"},
    {"tu", "トゥ"}, {"te", "テ"}, {"to", "ト"}, {"va", "ヴァ"}, {"vi", "ヴィ"}, {"vu", "ヴ"},
    {"ve", "ヴェ"}, {"vo", "ヴォ"}, {"wa", "ワ"}, {"wi", "ウィ"}, {"wu", "ウ"}, {"we", "ウェ"},
    {"wo", "ウォ"}, {"za", "ザ"}, {"zi", "ジ"}, {"zu", "ズ"}, {"ze", "ゼ"}, {"zo", "ゾ"}, {"b", "ブ"},
    {"c", "ク"}, {"d", "ド"}, {"f", "フ"}, {"g", "グ"}, {"h", "フ"}, {"j", "ジュ"}, {"k", "ク"},
    {"l", "ル"}, {"m", "ム"}, {"n", "ン"}, {"p", "プ"}, {"q", "ク"}, {"r", "ル"}, {"s", "ス"},
    {"t", "ト"}, {"v", "ヴ"}, {"w", "ウ"}, {"y", "イ"}, {"z", "ズ"}, {"a", "ア"}, {"i", "イ"},
    {"u", "ウ"}, {"e", "エ"}, {"o", "オ"}, {"-", "ー"}, {"^", ""}, {"$", ""},
};

constexpr std::size_t transliteration_size = 512;

// The two work buffers: each pass reads one and writes the other.
char transliteration_buffers[2][transliteration_size];

// One rule over source into destination: where the pattern matches at the start of a
// character its replacement is written, otherwise the character is copied. Output that would
// pass the buffer is dropped whole characters at a time.
void apply_rule(const romaji_rule &rule, const char *source, char *destination) {
    std::size_t pattern_length = std::strlen(rule.pattern);
    std::size_t replacement_length = std::strlen(rule.replacement);
    std::size_t written = 0;
    const char *p = source;
    while (*p) {
        const char *piece;
        std::size_t piece_length;
        if (std::strncmp(p, rule.pattern, pattern_length) == 0) {
            piece = rule.replacement;
            piece_length = replacement_length;
            p += pattern_length;
        } else {
            piece = p;
            piece_length = (is_sjis_lead_byte(*p) && p[1] != '\0') ? 2 : 1;
            p += piece_length;
        }
        if (written + piece_length >= transliteration_size) break;
        std::memcpy(destination + written, piece, piece_length);
        written += piece_length;
    }
    destination[written] = '\0';
}

}  // namespace

const char *romaji_to_katakana(const char *word) {
    char *current = transliteration_buffers[0];
    char *other = transliteration_buffers[1];
    std::size_t length = std::strlen(word);
    current[0] = '^';
    if (length > transliteration_size - 3) length = sjis_safe_cut_length(word, transliteration_size - 3);
    std::memcpy(current + 1, word, length);
    current[length + 1] = '$';
    current[length + 2] = '\0';
    sjis_to_lower(current);
    // Most rules cannot match the word at all (a byte of the pattern is missing from it): those
    // leave the word as it is and are passed over.
    bool present[256];
    auto note_bytes = [&present](const char *text) {
        std::memset(present, 0, sizeof present);
        for (const char *p = text; *p; p++) present[static_cast<unsigned char>(*p)] = true;
    };
    note_bytes(current);
    for (const romaji_rule &rule : romaji_rules) {
        bool possible = true;
        for (const char *p = rule.pattern; *p && possible; p++) possible = present[static_cast<unsigned char>(*p)];
        if (!possible || !std::strstr(current, rule.pattern)) continue;
        apply_rule(rule, current, other);
        char *swap = current;
        current = other;
        other = swap;
        note_bytes(current);
    }
    return current;
}
