#pragma once

class QLabel;

// Says on the screen that the till is waiting for the server while the object lives: the label
// is shown and painted at once, before a statement holds the screen until it is answered or
// its timeout cuts it.
class WaitNote {
public:
    explicit WaitNote(QLabel* label);
    ~WaitNote();
    WaitNote(const WaitNote&) = delete;
    WaitNote& operator=(const WaitNote&) = delete;

    static const char* const text;

private:
    QLabel* label_;
};
