#include "action_forms.h"

#include <QJsonObject>

#include "core/action_form.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QVariantList items(const QList<FormChoice>& choices) {
    QVariantList list;
    for (const FormChoice& choice : choices) list << QVariantMap{{u"text"_s, choice.text}, {u"value"_s, choice.value}};
    return list;
}

QVariantList deckItems(const QVariantList& decks) {
    QVariantList list;
    for (const QVariant& deck : decks) {
        const QVariantMap map = deck.toMap();
        list << QVariantMap{{u"text"_s, map.value(u"name"_s).toString()}, {u"value"_s, map.value(u"id"_s).toString()}};
    }
    return list;
}

}  // namespace

QVariantList ActionForms::rows(const QString& actionType, const QVariantMap& config, const QVariantList& decks,
                               bool phone) const {
    const QList<FormRow> form = actionForm(actionTypeFromString(actionType), QJsonObject::fromVariantMap(config),
                                           phone ? FormEditor::phone : FormEditor::computer);
    QVariantList rows;
    for (const FormRow& row : form) {
        const bool deckChoice = row.kind == FormRow::Kind::deckChoice;
        rows << QVariantMap{
            // A deck choice is drawn like any other drop-down, with the decks as its choices.
            {u"kind"_s, deckChoice ? u"choice"_s : formRowKindName(row.kind)},
            {u"label"_s, row.label},
            {u"key"_s, row.key},
            {u"hint"_s, row.hint},
            {u"number"_s, row.number},
            {u"mono"_s, row.monospace},
            {u"multiline"_s, row.multiline},
            {u"browseFolder"_s, row.browseFolder},
            {u"secret"_s, row.secret},
            {u"defaultValue"_s, row.defaultValue},
            {u"lenient"_s, row.lenient},
            {u"items"_s, deckChoice ? deckItems(decks) : items(row.choices)},
        };
    }
    return rows;
}

}  // namespace corvanta
