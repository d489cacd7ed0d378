#pragma once
// A growable text buffer: text is copied into a buffer that grows by whole chunks, so collecting a long
// text costs a number of reallocations proportional to its length divided by the chunk size.
#include <QString>

namespace web {

class cStringBuilder {
public:
    enum class Compare { Binary, Text };

    int Length() const { return m_used; }
    int Capacity() const { return static_cast<int>(m_buffer.size()); }
    int ChunkSize() const { return m_chunk; }
    void setChunkSize(int characters);      // at least 1
    QString toString() const { return m_buffer.left(m_used); }
    void setTheString(const QString& text);
    void Clear();
    void AppendNL(const QString& text);
    void Append(const QString& text);
    void AppendByVal(QString text) { Append(text); }
    void Insert(int index, const QString& text);            // 9 when index > Length
    void InsertByVal(int index, QString text) { Insert(index, text); }
    void Remove(int index, int count);                      // 9 when the range leaves the used part
    int Find(const QString& text, int start = 1, Compare mode = Compare::Binary) const;
    void HeapMinimize();

private:
    void growFor(int need);
    QString m_buffer;       // its size is the allocated length; the tail past m_used is blanks
    int m_used = 0;
    int m_chunk = 8192;
};

}  // namespace web
