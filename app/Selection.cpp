// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Book, unit and plan selection of the study window: the click handlings of cmbBook, cmbUnit,
// OptUers and Optsys, and the window's reading of the guided plan's schedule.

#include "FrmMain.h"

#include "Texts.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "schedule/UnitSchedule.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace xinghe {

using namespace texts;

void FrmMain::setPointSize(QWidget* control, qreal size) {
    QFont font = control->font();
    font.setPointSizeF(size);
    control->setFont(font);
}

void FrmMain::showPlanCaptions(int unit, NumSize size) {
    const bool hard = unit == HardSectionUnit;
    lblNum->setText(hard ? HardSectionName : QString::number(unit));
    if (size == NumSize::Set) {
        setPointSize(lblNum, hard ? 10 : 14);
    }
    lblUnit->setText(m_s.newUnit ? QStringLiteral("单元学习") : QStringLiteral("单元复习"));
}

void FrmMain::showUnitInList() {
    setShownText(cmbUnit, m_s.unitNo == HardSectionUnit ? HardSectionName : QString::number(m_s.unitNo));
}

void FrmMain::onCmbBookActivated(int index) {
    leaveReview();
    // The old book's schedule goes.
    if (const Status deleted = DeleteSchedule(m_dataDir); !deleted) {
        reportError(deleted.error());
    }

    // A book starts at its unit 1, whatever unit or section of the old book was chosen.
    m_s.bookNo = index + 1;
    m_s.unitNo = 1;
    writeShar(BookNo, m_s.bookNo);
    writeShar(UnitNo, 1);
    LoadBookUnits();

    // In the guided plan a new schedule starts and unit 1 is loaded and entered here, and again
    // below.
    if (Optsys->isChecked()) {
        writeShar(PlanMode, 1);
        onOptsysClicked();
    } else {
        writeShar(PlanMode, 0);
        onOptUersClicked();
    }

    m_s.unitNo = 1;
    LoadUnitWords();
    showUnitInList(); // also in the guided plan, where the list is hidden
    onCmdLearnClicked();
    focusInput();
}

void FrmMain::onCmbUnitActivated(int index) {
    leaveReview();
    m_s.unitNo = UnitFromStored(index + 1, m_s.unitCount); // the last entry is "难点"
    writeShar(UnitNo, StoredUnitNumber(m_s.unitNo, m_s.unitCount));
    LoadUnitWords();
    onCmdLearnClicked();
    focusInput();
    if (m_s.unitNo != HardSectionUnit) {
        return;
    }

    m_s.bookTail = readBookText().right(4);
    if (!HardSectionEmpty(m_s.bookTail)) {
        return;
    }
    inform(QStringLiteral("本书的“难点”部分没有您测试不过关的单词!\n\n请选择其它章节学习."));
    // Unit 1 is chosen in the empty section's place, as if by the learner, so that the list, the
    // loaded unit and UnitNo agree. A book without units has nothing else: the section stays.
    if (m_s.unitCount >= 1) {
        m_s.unitNo = 1;
        showUnitInList();
        onCmbUnitActivated(0);
    }
}

void FrmMain::onOptUersClicked() {
    leaveReview();
    cmbUnit->show();
    // The guided plan's unit stays loaded and becomes the learner's own choice: the list shows it
    // and UnitNo holds it, so the next start opens it. A used-up schedule's unit 0 is unit 1.
    if (m_s.unitNo == 0) {
        m_s.unitNo = 1;
    }
    showUnitInList();
    writeShar(UnitNo, StoredUnitNumber(m_s.unitNo, m_s.unitCount));
    lblNum->hide();
    lblUnit->setText(QStringLiteral("单元"));
    writeShar(PlanMode, 0);
    focusInput();
    // The unit, its words, the mode and the schedule stay: the guided plan resumes where it was.
}

void FrmMain::onOptsysClicked() {
    leaveReview();
    cmbUnit->hide();
    lblNum->show();
    writeShar(PlanMode, 1);

    if (ScheduleExists(m_dataDir)) {
        m_s.unitNo = UpdateSchedule(ScheduleMove::Stay);
    } else if (const Status created = CreateSchedule({m_dataDir, bookPath(), m_s.unitCount}); created.ok()) {
        m_s.unitNo = 1;
        m_s.newUnit = true;
    } else {
        reportError(created.error()); // the plan goes on with the unit it has
    }
    LoadUnitWords();

    showPlanCaptions(m_s.unitNo, NumSize::Keep);
    if (m_s.newUnit) {
        onCmdLearnClicked();
    } else {
        onCmdTestClicked();
    }
    focusInput();
}

int FrmMain::UpdateSchedule(ScheduleMove move) {
    const Result<ScheduleReading> reading =
        xinghe::UpdateSchedule({m_dataDir, bookPath(), m_s.unitCount}, move, m_s.newUnit);
    if (!reading) {
        // The schedule is left as it was and the current unit stays.
        reportError(reading.error());
        return m_s.unitNo;
    }
    m_s.newUnit = reading->newUnit;
    if (reading->bookTail) {
        m_s.bookTail = *reading->bookTail;
    }
    showPlanCaptions(reading->unit, NumSize::Set);
    return reading->unit;
}

} // namespace xinghe
