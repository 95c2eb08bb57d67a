#pragma once
// A ReaderProgress that records what a reader reported and presses Cancel at one video.

#include "reader_progress.h"

#include <QStringList>
#include <QVector>

class ScriptedProgress : public ReaderProgress {
public:
    // cancelAt: the video index at whose step Cancel counts as pressed; -1 for never.
    explicit ScriptedProgress(int cancelAt = -1) : cancelAt_(cancelAt) {}

    void begin(int count) override { begun.append(count); }
    bool next_video(int index, int count) override
    {
        steps.append(index);
        stepCounts.append(count);
        return index != cancelAt_;
    }
    void end() override { ++ended; }
    void warning(const QString &caption, const QString &text) override
    {
        warnings.append(caption + QLatin1String(": ") + text);
    }

    QVector<int> begun;      // the count of every begin()
    QVector<int> steps;      // the index of every next_video()
    QVector<int> stepCounts; // the count of every next_video()
    int ended = 0;
    QStringList warnings;    // "caption: text" of every warning

private:
    int cancelAt_;
};
