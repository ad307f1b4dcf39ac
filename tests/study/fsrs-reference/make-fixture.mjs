// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes tests/study/fsrs-reference.tsv: the memory that ts-fsrs computes after every answer of
// a few hundred made-up answer sequences, which FsrsTest checks the C++ model against. Run by
// hand, never by the build or CI:
//
//   cd tests/study/fsrs-reference && npm ci && node make-fixture.mjs
//
// The settings are the program's: the default FSRS-6 weights, retention 0.9, maximum interval
// 36500 days, no fuzz, no intra-day learning steps. Each answer's local date and time is handed
// to ts-fsrs as if it were UTC, so that its day counting is the learner's calendar.

import { readFileSync, writeFileSync } from 'node:fs'
import { fileURLToPath } from 'node:url'
import { dirname, join } from 'node:path'
import { createEmptyCard, fsrs } from 'ts-fsrs'

const here = dirname(fileURLToPath(import.meta.url))
const version = JSON.parse(readFileSync(join(here, 'node_modules/ts-fsrs/package.json'), 'utf8')).version
const pinned = JSON.parse(readFileSync(join(here, 'package.json'), 'utf8')).dependencies['ts-fsrs']
if (version !== pinned) {
  throw new Error(`ts-fsrs ${version} is installed, the fixture is made with ${pinned}: run npm ci`)
}

const scheduler = fsrs({ enable_fuzz: false, enable_short_term: false })
const DAY = 86400000
const SEQUENCES = 240

// mulberry32: a small seeded generator, so the fixture is the same on every run.
let seed = 20260415
function random() {
  seed = (seed + 0x6d2b79f5) | 0
  let t = seed
  t = Math.imul(t ^ (t >>> 15), t | 1)
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296
}
const between = (low, high) => low + Math.floor(random() * (high - low + 1))
const pick = (items) => items[Math.floor(random() * items.length)]

const pad = (n, width = 2) => String(n).padStart(width, '0')
const dateText = (d) => `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`
const dateTimeText = (d) =>
  `${dateText(d)}T${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}:${pad(d.getUTCSeconds())}`
const startOfDay = (ms) => Math.floor(ms / DAY) * DAY

// A time of day in milliseconds; some sequences answer just before or after midnight.
function timeOfDay(nearMidnight) {
  if (nearMidnight && random() < 0.7) {
    return random() < 0.5 ? DAY - between(1, 300) * 1000 : between(0, 300) * 1000
  }
  return between(0, 86399) * 1000
}

// The grades of a sequence come in runs; Easy, which the program never gives, is rare.
function nextGrade(previous, style) {
  if (previous && random() < 0.55) {
    return previous
  }
  if (style === 'lapses') {
    return pick([1, 1, 2, 3])
  }
  if (style === 'growing') {
    return pick([3, 3, 3, 3, 2, 1])
  }
  return random() < 0.04 ? 4 : pick([1, 2, 3])
}

// Days from one answer to the next: the same day, the day after, around the due day, late, or
// years later.
function gapDays(card, style) {
  const scheduled = card.scheduled_days
  if (style === 'same-day' && random() < 0.6) {
    return 0
  }
  if (style === 'growing') {
    return random() < 0.85 ? scheduled : between(0, scheduled * 2)
  }
  const kind = random()
  if (kind < 0.15) return 0
  if (kind < 0.3) return 1
  if (kind < 0.45) return between(2, 7)
  if (kind < 0.65) return scheduled
  if (kind < 0.8) return between(Math.floor(scheduled / 2), scheduled * 3 + 1)
  if (kind < 0.92) return between(8, 400)
  return between(401, 3000)
}

const styles = ['mixed', 'mixed', 'same-day', 'lapses', 'growing', 'midnight']
const rows = []
let longest = 0
for (let sequence = 1; sequence <= SEQUENCES; sequence++) {
  const style = styles[(sequence - 1) % styles.length]
  const nearMidnight = style === 'midnight'
  const answers = style === 'growing' ? between(15, 30) : random() < 0.5 ? between(1, 10) : between(11, 30)
  const startDay = Date.UTC(between(2000, 2030), between(0, 11), between(1, 28))
  let card = createEmptyCard(new Date(startDay))
  let at = startDay + timeOfDay(nearMidnight)
  let grade = 0
  for (let answer = 1; answer <= answers; answer++) {
    if (answer > 1) {
      const gap = gapDays(card, style)
      if (gap === 0) {
        // A repeat on the same day, later that day where the day has room.
        const left = startOfDay(at) + DAY - 1000 - at
        at += left > 0 ? between(1, Math.min(left / 1000, 3 * 3600)) * 1000 : 0
      } else {
        at = startOfDay(at) + gap * DAY + timeOfDay(nearMidnight)
      }
    }
    grade = nextGrade(grade, style)
    const when = new Date(at)
    card = scheduler.next(card, when, grade).card

    // ts-fsrs puts the due moment whole days after the answer, at its time of day.
    if (card.due.getTime() !== at + card.scheduled_days * DAY) {
      throw new Error(`sequence ${sequence}: the due moment is not whole days after the answer`)
    }
    longest = Math.max(longest, card.scheduled_days)

    // The chance of remembering at some moment after the answer (now and then just before it).
    const probe =
      random() < 0.05
        ? at - between(0, 2 * DAY / 1000) * 1000
        : at + between(0, Math.max(2, card.scheduled_days * 3) * 86400) * 1000
    const chance = scheduler.get_retrievability(card, new Date(probe), false)

    rows.push(
      [
        sequence,
        answer,
        dateTimeText(when),
        grade,
        card.stability,
        card.difficulty,
        dateText(card.due),
        card.state,
        card.reps,
        card.lapses,
        dateTimeText(new Date(probe)),
        chance,
      ].join('\t')
    )
  }
}

const header = [
  '# SPDX-FileCopyrightText: 2026 The Xinghe developers',
  '# SPDX-License-Identifier: GPL-3.0-or-later',
  '# The memory ts-fsrs computes after every answer of made-up answer sequences, for FsrsTest.',
  `# Made by tests/study/fsrs-reference/make-fixture.mjs with ts-fsrs ${version}:`,
  '#   cd tests/study/fsrs-reference && npm ci && node make-fixture.mjs',
  '# Settings: default FSRS-6 weights, retention 0.9, maximum interval 36500, no fuzz, no short-term steps.',
  '# Local dates and times are given to ts-fsrs as UTC; state is 0 new, 2 review.',
  '# retrievability is get_retrievability(card, probe_at) after the answer.',
  [
    'sequence',
    'answer',
    'at',
    'grade',
    'stability',
    'difficulty',
    'due',
    'state',
    'reps',
    'lapses',
    'probe_at',
    'retrievability',
  ].join('\t'),
]
writeFileSync(join(here, '..', 'fsrs-reference.tsv'), [...header, ...rows, ''].join('\n'))
console.log(`${SEQUENCES} sequences, ${rows.length} answers, longest interval ${longest} days`)
