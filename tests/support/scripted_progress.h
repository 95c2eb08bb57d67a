#pragma once
// A ReaderProgress that records what a reader reported and presses Cancel at one video.

#include "reader_progress.h"

#include <QStringList>
#include <QVector>

class ScriptedProgress : public ReaderProgress
{
public:
    // cancelAt: the video index at whose step Cancel counts as pressed; -1 for never.
    // cancelAtPoll: the keep_going() call (counted from 1) at which it counts as pressed.
    explicit ScriptedProgress(int cancelAt = -1, int cancelAtPoll = -1)
        : cancelAt_(cancelAt), cancelAtPoll_(cancelAtPoll)
    { }

    void begin(int count) override
    {
        begun.append(count);
        deepestNesting = qMax(deepestNesting, ++open_);
    }
    bool next_video(int index, int count) override
    {
        steps.append(index);
        stepCounts.append(count);
        return index != cancelAt_;
    }
    bool keep_going() override
    {
        pollSteps.append(steps.isEmpty() ? -1 : steps.last());
        return pollSteps.size() != cancelAtPoll_;
    }
    void end() override
    {
        ++ended;
        --open_;
    }
    void warning(const QString &caption, const QString &text) override
    {
        warnings.append(caption + QLatin1String(": ") + text);
    }

    QVector<int> begun;      // the count of every begin()
    QVector<int> steps;      // the index of every next_video()
    QVector<int> stepCounts; // the count of every next_video()
    QVector<int> pollSteps;  // per keep_going(), the index of the video being read
    int ended = 0;
    int deepestNesting = 0; // the most begin()s open at once
    QStringList warnings;   // "caption: text" of every warning

private:
    int open_ = 0;
    int cancelAt_;
    int cancelAtPoll_;
};
