// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// From a reader's groups to the list's units: the same English word merged into its first entry,
// long groups cut into units, the difficult-word section last.
#include "Readers.h"

#include <QHash>

namespace xinghe::lists {

namespace {

// The meaning with the lines of `other` it lacks, or nothing when the result would not fit.
std::optional<QString> Joined(const QString& meaning, const QString& other) {
    QStringList lines = meaning.split(QLatin1Char('\n'));
    bool changed = false;
    for (const QString& line : other.split(QLatin1Char('\n'))) {
        if (!lines.contains(line)) {
            lines.append(line);
            changed = true;
        }
    }
    if (!changed) {
        return meaning;
    }
    if (lines.size() > MaxMergedMeaningLines) {
        return std::nullopt;
    }
    return lines.join(QLatin1Char('\n'));
}

// Merges the entries of the same English word within `groups`: the first stays where it is, with
// the new lines of the others' meanings while they fit and the first phonetic any of them has.
void MergeDuplicates(QList<Group*> groups, const RawList& raw, ImportedList& list) {
    QHash<QString, Entry*> first;
    for (Group* group : groups) {
        QList<Entry> kept;
        kept.reserve(group->entries.size());
        for (Entry& entry : group->entries) {
            const auto found = first.constFind(entry.english);
            if (found == first.cend()) {
                // `kept` has room for every entry, so the pointer stays good when it grows and
                // when it becomes the group's list.
                kept.append(std::move(entry));
                first.insert(kept.last().english, &kept.last());
                continue;
            }
            ++list.merged;
            Entry* earlier = found.value();
            if (earlier->phonetic.isEmpty()) {
                earlier->phonetic = entry.phonetic;
            } else if (!entry.phonetic.isEmpty() && entry.phonetic != earlier->phonetic) {
                list.phoneticsLeftOut.append(
                    Remark{entry.position, raw.where(entry.position) +
                                               QStringLiteral("：“%1”重复出现，这里的音标“%2”没有采用，保留“%3”")
                                                   .arg(entry.english, entry.phonetic, earlier->phonetic)});
            }
            if (auto joined = Joined(earlier->meaning, entry.meaning)) {
                earlier->meaning = *joined;
            } else {
                list.notJoined.append(Remark{
                    entry.position, raw.where(entry.position) +
                                        QStringLiteral("：“%1”重复出现，这里的释义没有并入%2的释义（合并后超过 %3 行）")
                                            .arg(entry.english, raw.where(earlier->position))
                                            .arg(MaxMergedMeaningLines)});
            }
        }
        group->entries = std::move(kept);
    }
}

} // namespace

ListResult<ImportedList> MergeDuplicatesAndCutUnits(RawList raw, Format format, int unitSize) {
    ImportedList list;
    list.format = format;
    list.encoding = raw.encoding;
    list.entryPositions = raw.entryPositions;
    list.skipped = raw.skipped;
    list.phoneticsLeftOut = raw.phoneticsLeftOut;
    list.reverseCards = raw.reverseCards;

    // The difficult-word section is one unit, merged within itself only, and comes last.
    QList<Group*> units;
    Group hard{HardSectionName, true, {}};
    for (Group& group : raw.groups) {
        if (group.hard) {
            hard.entries += group.entries;
        } else {
            units.append(&group);
        }
    }
    MergeDuplicates(units, raw, list);
    MergeDuplicates({&hard}, raw, list);

    for (const Group* group : units) {
        const qsizetype parts = (group->entries.size() + unitSize - 1) / unitSize;
        for (qsizetype part = 0; part < parts; ++part) {
            Unit unit;
            unit.name = parts > 1 && !group->name.isEmpty() ? QStringLiteral("%1（%2）").arg(group->name).arg(part + 1)
                                                            : group->name;
            unit.entries = group->entries.mid(part * unitSize, unitSize);
            list.entryCount += int(unit.entries.size());
            list.units.append(std::move(unit));
        }
    }
    if (!hard.entries.isEmpty()) {
        list.entryCount += int(hard.entries.size());
        list.units.append(Unit{hard.name, true, hard.entries});
    }
    if (list.entryCount == 0) {
        return ListError{QStringLiteral("没有单词")};
    }
    return list;
}

} // namespace xinghe::lists
