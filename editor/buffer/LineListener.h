// What the buffer tells an observer of its lines (an index over the text) about each change,
// so that it can re-read only the lines a change touched. No view header is needed for it.
#pragma once

class CLineListener {
public:
    // Lines [nFirst, nFirst + nOldCount) were replaced by nNewCount lines starting at nFirst;
    // every line after them is unchanged and moved by nNewCount - nOldCount.
    virtual void OnLinesReplaced(int nFirst, int nOldCount, int nNewCount) = 0;
    // Every line is gone (a load, a release); nothing said before holds.
    virtual void OnLinesReset() = 0;

protected:
    ~CLineListener() = default;
};
