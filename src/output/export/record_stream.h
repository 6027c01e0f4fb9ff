// The little-endian records of the binary spreadsheet formats: a code, a length and the data.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <string>

namespace talvo {

class RecordStream {
public:
    /// Appends the data of the record being built.
    RecordStream& u8(int value) { return data_.push_back(static_cast<char>(value)), *this; }
    RecordStream& u16(int value) { return put<quint16>(static_cast<quint16>(value)); }
    RecordStream& u32(quint32 value) { return put<quint32>(value); }
    RecordStream& f64(double value) { return put<double>(value); }
    RecordStream& bytes(const QByteArray& value) { return data_.append(value.constData(), value.size()), *this; }

    /// Ends the record that `code` names.
    void record(int code)
    {
        std::string head(4, '\0');
        qToLittleEndian<quint16>(static_cast<quint16>(code), head.data());
        qToLittleEndian<quint16>(static_cast<quint16>(data_.size()), head.data() + 2);
        out_ += head + data_;
        data_.clear();
    }

    const std::string& written() const { return out_; }
    size_t size() const { return out_.size(); }

private:
    template <class T>
    RecordStream& put(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian<T>(value, bytes);
        data_.append(bytes, sizeof(T));
        return *this;
    }

    std::string data_;
    std::string out_;
};

}  // namespace talvo
