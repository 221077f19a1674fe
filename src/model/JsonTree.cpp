#include "model/JsonTree.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

#include <charconv>
#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// QJsonDocument's limit: deeper documents are refused.
constexpr int nestingLimit = 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `p` that is not an ASCII character: no
// overlong forms, no surrogates, nothing past U+10FFFF. 0 when it is not one.
int utf8Length(const uchar *p, const uchar *end)
{
    const uchar c = p[0];
    const qsizetype left = end - p;
    if (c >= 0xC2 && c <= 0xDF)
        return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

char32_t utf8Value(const uchar *p, int length)
{
    switch (length) {
    case 2: return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3: return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12
               | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The escape sequence after a backslash at `p` (which points past the backslash), read as
// QJsonDocument reads it: the JSON escapes, \uXXXX as one UTF-16 unit, and any other character
// standing for itself. Advances `p`; false when a \u lacks its four hex digits.
bool readEscape(const char *&p, const char *end, char16_t *unit)
{
    if (p >= end)
        return false;
    const char c = *p++;
    switch (c) {
    case 'b': *unit = 0x08; return true;
    case 'f': *unit = 0x0C; return true;
    case 'n': *unit = 0x0A; return true;
    case 'r': *unit = 0x0D; return true;
    case 't': *unit = 0x09; return true;
    case 'u': {
        if (end - p < 4)
            return false;
        char16_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(p[i]);
            if (digit < 0)
                return false;
            value = char16_t(value << 4 | digit);
        }
        p += 4;
        *unit = value;
        return true;
    }
    default: *unit = char16_t(uchar(c)); return true;
    }
}

QString qtReason(QByteArrayView json)
{
    QJsonParseError error;
    QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error == QJsonParseError::NoError)
        return {};
    return u"%1 at byte %2"_s.arg(error.errorString()).arg(error.offset);
}

} // namespace

// Recursive descent over the bytes. Children are gathered on a stack while their container is
// open and moved into the tree, one contiguous run per container, when it closes.
class JsonParser {
public:
    explicit JsonParser(QByteArrayView json)
        : m_begin(json.data())
        , m_p(json.data())
        , m_end(json.data() + json.size())
    {}

    bool parse(JsonTree &tree)
    {
        if (!begin(tree))
            return false;
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3;
        skipSpace();
        JsonTree::Node root;
        if (m_p >= m_end || (*m_p != '[' && *m_p != '{'))
            return false;
        if (!value(root, 0))
            return false;
        skipSpace();
        if (m_p != m_end)
            return false;
        tree.m_nodes.push_back(root);
        return true;
    }

    // Elements as array() reads them, at the depth of a root array's, up to the end of the
    // bytes instead of a closing bracket.
    bool parseElements(JsonTree &tree)
    {
        if (!begin(tree))
            return false;
        JsonTree::Node root;
        root.type = Type::array;
        while (true) {
            skipSpace();
            if (m_p >= m_end)
                return false;
            Node element;
            if (!value(element, 1))
                return false;
            m_stack.push_back(element);
            skipSpace();
            if (m_p >= m_end)
                break;
            if (*m_p != ',')
                return false;
            ++m_p;
        }
        close(root, 0);
        tree.m_nodes.push_back(root);
        return true;
    }

private:
    using Node = JsonTree::Node;
    using Type = JsonTree::Type;

    bool begin(JsonTree &tree)
    {
        m_tree = &tree;
        tree.m_text = m_begin;
        // Spans count in 32 bits; Qt refuses documents of this size too.
        if (m_end - m_begin > std::numeric_limits<qint32>::max())
            return false;
        // A history, mostly path points, holds a value for every fifteen bytes or so: room for
        // one every twelve spares it a second allocation and the copy into it.
        tree.m_nodes.reserve(size_t((m_end - m_begin) / 12 + 1));
        return true;
    }

    void skipSpace()
    {
        const char *p = m_p;
        while (p < m_end && isSpace(*p))
            ++p;
        m_p = p;
    }

    bool literal(const char *word, qsizetype length)
    {
        if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
            return false;
        m_p += length;
        return true;
    }

    bool value(Node &node, int depth)
    {
        switch (*m_p) {
        case '{': return object(node, depth + 1);
        case '[': return array(node, depth + 1);
        case '"': node.type = Type::string; return string<false>(node.text, node.escaped, nullptr);
        case 't':
            node.type = Type::boolean;
            node.boolean = true;
            return literal("true", 4);
        case 'f': node.type = Type::boolean; return literal("false", 5);
        case 'n': node.type = Type::null; return literal("null", 4);
        default: return number(node);
        }
    }

    // From the opening quote; leaves m_p past the closing one. Keys also note underscores.
    template <bool isKey>
    bool string(JsonTree::Span &text, bool &escaped, bool *underscore)
    {
        const char *begin = ++m_p;
        const char *p = begin;
        const char *end = m_end;
        bool sawEscape = false;
        bool sawUnderscore = false;
        while (p < end) {
            const char c = *p;
            if (c == '"') {
                // Qt reads a string without escapes through QString::fromUtf8, which drops a
                // byte-order mark at its start.
                const char *first = begin;
                if (!sawEscape && p - first >= 3 && std::memcmp(first, "\xEF\xBB\xBF", 3) == 0)
                    first += 3;
                text = JsonTree::Span{qint32(first - m_begin), qint32(p - first)};
                escaped = sawEscape;
                if constexpr (isKey)
                    *underscore = sawUnderscore;
                m_p = p + 1;
                return true;
            }
            if (uchar(c) < 0x80 && c != '\\') {
                if constexpr (isKey)
                    sawUnderscore |= c == '_';
                ++p;
            } else if (c == '\\') {
                ++p;
                char16_t unit = 0;
                if (!readEscape(p, end, &unit))
                    return false;
                sawEscape = true;
            } else {
                const int length = utf8Length(reinterpret_cast<const uchar *>(p),
                                              reinterpret_cast<const uchar *>(end));
                if (length == 0)
                    return false;
                p += length;
            }
        }
        return false;
    }

    // Scans what QJsonDocument scans as a number, then reads it whole: a whole number that
    // fits in 64 bits exactly, anything else as a double that must be finite and, when its
    // digits are not all zero, not zero either.
    bool number(Node &node)
    {
        // Local pointers: the compiler cannot keep members in registers across the stores
        // into the node.
        const char *begin = m_p;
        const char *p = m_p;
        const char *end = m_end;
        if (p < end && *p == '-')
            ++p;
        if (p < end && *p == '0') {
            ++p;
        } else {
            while (p < end && isDigit(*p))
                ++p;
        }
        bool whole = true;
        if (p < end && *p == '.') {
            whole = false;
            ++p;
            while (p < end && isDigit(*p))
                ++p;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            whole = false;
            ++p;
            if (p < end && (*p == '-' || *p == '+'))
                ++p;
            while (p < end && isDigit(*p))
                ++p;
        }
        m_p = p;
        node.type = Type::number;
        if (whole) {
            qint64 integer = 0;
            const auto [last, ec] = std::from_chars(begin, p, integer);
            if (ec == std::errc() && last == p) {
                node.integral = true;
                node.integer = integer;
                return true;
            }
        }
        double number = 0;
        const auto [last, ec] = std::from_chars(begin, p, number);
        if (ec != std::errc() || last != p || begin == p)
            return false;
        node.number = number;
        return true;
    }

    bool array(Node &node, int depth)
    {
        if (depth > nestingLimit)
            return false;
        node.type = Type::array;
        ++m_p;
        const size_t mark = m_stack.size();
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return close(node, mark);
        }
        while (true) {
            skipSpace();
            if (m_p >= m_end || *m_p == ']')
                return false;
            Node element;
            if (!value(element, depth))
                return false;
            m_stack.push_back(element);
            skipSpace();
            if (m_p >= m_end)
                return false;
            if (*m_p == ']') {
                ++m_p;
                return close(node, mark);
            }
            if (*m_p != ',')
                return false;
            ++m_p;
        }
    }

    bool object(Node &node, int depth)
    {
        if (depth > nestingLimit)
            return false;
        node.type = Type::object;
        ++m_p;
        const size_t mark = m_stack.size();
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return close(node, mark);
        }
        while (true) {
            skipSpace();
            if (m_p >= m_end || *m_p != '"')
                return false;
            Node member;
            if (!string<true>(member.key, member.keyEscaped, &member.keyUnderscore))
                return false;
            skipSpace();
            if (m_p >= m_end || *m_p != ':')
                return false;
            ++m_p;
            skipSpace();
            if (m_p >= m_end || !value(member, depth))
                return false;
            m_stack.push_back(member);
            skipSpace();
            if (m_p >= m_end)
                return false;
            if (*m_p == '}') {
                ++m_p;
                return close(node, mark);
            }
            if (*m_p != ',')
                return false;
            ++m_p;
        }
    }

    bool close(Node &node, size_t mark)
    {
        std::vector<Node> &nodes = m_tree->m_nodes;
        node.children = JsonTree::Span{qint32(nodes.size()), qint32(m_stack.size() - mark)};
        nodes.insert(nodes.end(), m_stack.begin() + qsizetype(mark), m_stack.end());
        m_stack.resize(mark);
        return true;
    }

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    JsonTree *m_tree = nullptr;
    std::vector<Node> m_stack;
};

std::optional<JsonTree> JsonTree::parse(QByteArrayView json, QString *error)
{
    JsonTree tree;
    if (JsonParser(json).parse(tree))
        return tree;
    // Failures are rare and their reasons are shown, so QJsonDocument, whose acceptance this
    // parser follows, words them.
    if (error) {
        *error = qtReason(json);
        if (error->isEmpty())
            *error = u"unreadable document"_s;
    }
    return std::nullopt;
}

std::optional<QByteArrayView> JsonTree::arrayElements(QByteArrayView json)
{
    qsizetype begin = json.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype end = json.size();
    while (begin < end && isSpace(json[begin]))
        ++begin;
    while (end > begin && isSpace(json[end - 1]))
        --end;
    // Whole documents this large are refused; their runs must not be taken instead.
    if (end - begin < 2 || json[begin] != '[' || json[end - 1] != ']'
        || json.size() > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return json.sliced(begin + 1, end - begin - 2);
}

std::optional<JsonTree> JsonTree::parseElements(QByteArrayView run)
{
    JsonTree tree;
    if (JsonParser(run).parseElements(tree))
        return tree;
    return std::nullopt;
}

QString JsonTree::decoded(QByteArrayView text, bool escaped)
{
    // The parser has dropped the one byte-order mark that Qt drops; a second one stays.
    if (!escaped)
        return QStringDecoder(QStringDecoder::Utf8,
                              QStringConverter::Flag::ConvertInitialBom)(text);
    QString out;
    out.reserve(text.size());
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        const uchar c = uchar(*p);
        if (c == '\\') {
            ++p;
            char16_t unit = 0;
            readEscape(p, end, &unit);
            out.append(QChar(unit));
        } else if (c < 0x80) {
            out.append(QChar(char16_t(c)));
            ++p;
        } else {
            const auto *bytes = reinterpret_cast<const uchar *>(p);
            const int length = utf8Length(bytes, reinterpret_cast<const uchar *>(end));
            const char32_t value = utf8Value(bytes, length);
            if (value > 0xFFFF) {
                out.append(QChar(QChar::highSurrogate(value)));
                out.append(QChar(QChar::lowSurrogate(value)));
            } else {
                out.append(QChar(char16_t(value)));
            }
            p += length;
        }
    }
    return out;
}

QString JsonItem::toString() const
{
    return isString() ? JsonTree::decoded(m_tree->view(m_node->text), m_node->escaped) : QString();
}

QString JsonItem::keyAt(qsizetype i) const
{
    const JsonTree::Node *member = child(i);
    return JsonTree::decoded(m_tree->view(member->key), member->keyEscaped);
}
