#pragma once

// A parsed JSON document for the model's readers. One pass over the bytes builds a flat tree
// whose strings and keys still point into those bytes, so reading a state or a history costs
// little more than scanning it; QJsonDocument builds a tree of its own and copies every number
// on the way, several times slower. Internal to the model.
//
// It takes exactly what QJsonDocument::fromJson takes, leniencies included (a byte-order mark,
// control characters and unknown escapes in strings, "1." and ".5"), and refuses what it
// refuses, so the documents that decode stay the same.

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <vector>

class JsonItem;

class JsonTree {
public:
    // Parses a whole document, which must outlive the tree: none on failure, with the reason
    // in QJsonParseError's words ("illegal value at byte 1") in `error`.
    static std::optional<JsonTree> parse(QByteArrayView json, QString *error);

    // The bytes between the brackets of a document that looks like an array, for cutting a
    // large one into runs of elements; none when it does not. Nothing inside is checked.
    static std::optional<QByteArrayView> arrayElements(QByteArrayView json);
    // Parses a run of array elements, as they stand between the brackets with the commas
    // between them, to a tree whose root is an array of them; none when the run is not whole
    // elements. A document cut into runs at commas between its elements parses, run by run,
    // to the same values as it does whole, and a cut anywhere else makes a run fail.
    static std::optional<JsonTree> parseElements(QByteArrayView run);

    JsonItem root() const;

private:
    friend class JsonItem;
    friend class JsonParser;

    enum class Type : quint8 { null, boolean, number, string, array, object };

    // A run of the document's bytes, or of m_nodes.
    struct Span {
        qint32 offset;
        qint32 length;
    };

    // 24 bytes: a history of a hundred thousand path points makes half a million of them.
    struct Node {
        Type type = Type::null;
        bool boolean = false;    // booleans: the value
        bool integral = false;   // numbers: a whole number that fits in 64 bits, in `integer`
        bool escaped = false;    // strings: the text holds escape sequences
        bool keyEscaped = false; // object members: the same for the key
        bool keyUnderscore = false;
        Span key{}; // object members: the key's bytes between the quotes
        union {
            Span text;     // strings: the bytes between the quotes
            Span children; // arrays and objects: the first child in m_nodes and the count
            double number = 0;
            qint64 integer;
        };
    };

    QByteArrayView view(Span span) const
    {
        return QByteArrayView(m_text + span.offset, span.length);
    }
    static QString decoded(QByteArrayView text, bool escaped);

    const char *m_text = nullptr;
    // The children of every array and object, each one's run contiguous; the root last.
    std::vector<Node> m_nodes;
};

// One value of a tree, or a missing one (a key that is not there). Cheap to copy; valid while
// the tree lives.
class JsonItem {
public:
    JsonItem() = default;

    bool isMissing() const { return !m_node; }
    bool isNull() const { return is(Type::null); }
    bool isBool() const { return is(Type::boolean); }
    bool isNumber() const { return is(Type::number); }
    bool isString() const { return is(Type::string); }
    bool isArray() const { return is(Type::array); }
    bool isObject() const { return is(Type::object); }

    bool toBool() const { return isBool() && m_node->boolean; }
    double toDouble() const
    {
        if (!isNumber())
            return 0;
        return m_node->integral ? double(m_node->integer) : m_node->number;
    }
    // The exact value of a number written as a whole number that fits in 64 bits.
    std::optional<qint64> exactInteger() const
    {
        return isNumber() && m_node->integral ? std::optional<qint64>(m_node->integer)
                                              : std::nullopt;
    }
    QString toString() const;
    // A string's UTF-8 bytes as written, when it holds no escape sequences.
    std::optional<QByteArrayView> plainText() const
    {
        if (!isString() || m_node->escaped)
            return std::nullopt;
        return m_tree->view(m_node->text);
    }

    // Arrays: the elements. Objects: the members, in document order.
    qsizetype size() const { return isArray() || isObject() ? m_node->children.length : 0; }
    JsonItem at(qsizetype i) const { return JsonItem(m_tree, child(i)); }
    // Objects: the key of member i, escapes resolved.
    QString keyAt(qsizetype i) const;
    // Objects: whether the key of member i is exactly this field name.
    bool keyIs(qsizetype i, QLatin1StringView field) const
    {
        const JsonTree::Node *member = child(i);
        if (member->keyEscaped)
            return keyAt(i) == field;
        // Field names are a few letters: a plain loop beats a call to memcmp.
        if (member->key.length != field.size())
            return false;
        const char *key = m_tree->m_text + member->key.offset;
        for (qsizetype c = 0; c < field.size(); ++c) {
            if (key[c] != field.data()[c])
                return false;
        }
        return true;
    }
    // Objects: whether the key of member i holds an underscore or an escape.
    bool keyNeedsConverting(qsizetype i) const
    {
        const JsonTree::Node *member = child(i);
        return member->keyUnderscore || member->keyEscaped;
    }

private:
    friend class JsonTree;
    using Type = JsonTree::Type;

    JsonItem(const JsonTree *tree, const JsonTree::Node *node)
        : m_tree(tree)
        , m_node(node)
    {}

    bool is(Type type) const { return m_node && m_node->type == type; }
    const JsonTree::Node *child(qsizetype i) const
    {
        return &m_tree->m_nodes[size_t(m_node->children.offset + i)];
    }

    const JsonTree *m_tree = nullptr;
    const JsonTree::Node *m_node = nullptr;
};

inline JsonItem JsonTree::root() const
{
    return JsonItem(this, &m_nodes.back());
}
