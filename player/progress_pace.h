#pragma once
// How often a long step shows its progress. Showing a step (the label laid out again, the
// dialog painted, pending events run) costs more than reading a cached video: a load of a
// thousand of them shows its progress, and sees a Cancel, twenty times a second rather than at
// every video.

#include <QElapsedTimer>

class ProgressPace
{
public:
    // True for the first step, the last (index + 1 == count) and any step a twentieth of a
    // second after the last one shown.
    bool due(int index, int count)
    {
        if (shown_.isValid() && shown_.elapsed() < kEveryMs && index + 1 < count)
            return false;
        shown_.start();
        return true;
    }
    void restart() { shown_.invalidate(); }

private:
    static constexpr qint64 kEveryMs = 50;
    QElapsedTimer shown_;
};
