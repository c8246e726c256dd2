#include "reporting/page_store.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>

#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace reporting {

namespace {

// Every field of every kind, in the order it is stored: the one place to add a field.
template <class Io, class T>
void fields(Io &io, T &t)
{
    using Kind = std::remove_const_t<T>;
    if constexpr (std::is_same_v<Kind, Page>)
        io(t.number, t.paperMm, t.marginsMm, t.items, t.bookmarks);
    else if constexpr (std::is_same_v<Kind, Bookmark>)
        io(t.level, t.title, t.topMm);
    else if constexpr (std::is_same_v<Kind, TextItem>)
        io(t.box, t.text, t.font, t.align, t.color, t.source, t.clip, t.key);
    else if constexpr (std::is_same_v<Kind, LineItem>)
        io(t.from, t.to, t.widthPt, t.color, t.source);
    else if constexpr (std::is_same_v<Kind, RectItem>)
        io(t.box, t.fill, t.source);
    else if constexpr (std::is_same_v<Kind, ImageItem>)
        io(t.box, t.image, t.source);
    else if constexpr (std::is_same_v<Kind, Font>)
        io(t.family, t.pointSize, t.bold, t.italic);
    else
        static_assert(!sizeof(Kind), "a kind without its fields");
}

// Colours are RGB with 16 bits a channel, or none; another colour model goes as Qt streams it.
enum class ColourForm { None, Rgb, Streamed };

// Levels of zlib: the fastest, as a page is encoded while the next ones are laid out.
constexpr int kCompression = 1;
constexpr std::size_t kTypicalPageBytes = 32 * 1024; // before compression

class Writer {
public:
    Writer() { bytes_.reserve(kTypicalPageBytes); }

    template <class... Fields>
    void operator()(const Fields &...values)
    {
        (put(values), ...);
    }

    EncodedPage finish()
    {
        QByteArray compressed = qCompress(reinterpret_cast<const uchar *>(bytes_.data()),
                                          qsizetype(bytes_.size()), kCompression);
        compressed.squeeze(); // qCompress leaves room for the uncompressed size
        return {std::move(compressed), std::move(images_)};
    }

private:
    void raw(const void *data, std::size_t size)
    {
        bytes_.append(static_cast<const char *>(data), size);
    }

    void put(quint64 n) // 7 bits a byte, the low ones first
    {
        for (; n >= 0x80; n >>= 7)
            bytes_.push_back(char(n | 0x80));
        bytes_.push_back(char(n));
    }
    void put(int n) { put(quint64(quint32(n))); }
    void put(bool b) { put(quint64(b)); }
    void put(Align a) { put(quint64(a)); }
    void put(double d) { raw(&d, sizeof d); }
    void put(QPointF p) { (*this)(p.x(), p.y()); }
    void put(QSizeF s) { (*this)(s.width(), s.height()); }
    void put(const QRectF &r) { (*this)(r.x(), r.y(), r.width(), r.height()); }
    void put(const QMarginsF &m) { (*this)(m.left(), m.top(), m.right(), m.bottom()); }

    // A string seen before on the page is its index; a new one its index, then its text.
    void put(const QString &s)
    {
        const auto known = strings_.constFind(s);
        if (known != strings_.constEnd()) {
            put(*known);
        } else {
            put(int(strings_.size()));
            strings_.insert(s, int(strings_.size()));
            const QByteArray utf8 = s.toUtf8();
            put(quint64(utf8.size()));
            raw(utf8.constData(), std::size_t(utf8.size()));
        }
    }

    void put(const QColor &c)
    {
        if (!c.isValid()) {
            put(quint64(ColourForm::None));
        } else if (c.spec() == QColor::Rgb) {
            const QRgba64 rgba = c.rgba64();
            put(quint64(ColourForm::Rgb));
            put(quint64(rgba));
        } else {
            QByteArray streamed;
            QDataStream stream(&streamed, QIODevice::WriteOnly);
            stream << c;
            put(quint64(ColourForm::Streamed));
            put(quint64(streamed.size()));
            raw(streamed.constData(), std::size_t(streamed.size()));
        }
    }

    void put(const QImage &image)
    {
        for (std::size_t i = 0; i < images_.size(); ++i)
            if (images_[i].cacheKey() == image.cacheKey())
                return put(quint64(i));
        put(quint64(images_.size()));
        images_.push_back(image);
    }

    void put(const PageItem &item)
    {
        put(quint64(item.index()));
        std::visit([this](const auto &kind) { fields(*this, kind); }, item);
    }

    template <class T>
    void put(const std::vector<T> &list)
    {
        put(quint64(list.size()));
        for (const T &each : list)
            put(each);
    }

    template <class T>
    void put(const T &compound)
    {
        fields(*this, compound);
    }

    std::string bytes_; // a byte at a time: cheaper than QByteArray's append
    QHash<QString, int> strings_;
    std::vector<QImage> images_;
};

class Reader {
public:
    explicit Reader(const EncodedPage &page) : bytes_(qUncompress(page.bytes)), images_(page.images) {}

    template <class... Fields>
    void operator()(Fields &...values)
    {
        (get(values), ...);
    }

private:
    void raw(void *data, std::size_t size)
    {
        if (at_ + size > std::size_t(bytes_.size()))
            throw std::runtime_error("encoded page cut short");
        std::memcpy(data, bytes_.constData() + at_, size);
        at_ += size;
    }

    quint64 number()
    {
        quint64 n = 0;
        for (int shift = 0;; shift += 7) {
            quint8 byte = 0;
            raw(&byte, 1);
            n |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return n;
        }
    }

    void get(int &n) { n = int(quint32(number())); }
    void get(bool &b) { b = number() != 0; }
    void get(Align &a) { a = Align(number()); }
    void get(double &d) { raw(&d, sizeof d); }
    void get(QPointF &p)
    {
        double x, y;
        (*this)(x, y);
        p = QPointF(x, y);
    }
    void get(QSizeF &s)
    {
        double w, h;
        (*this)(w, h);
        s = QSizeF(w, h);
    }
    void get(QRectF &r)
    {
        double x, y, w, h;
        (*this)(x, y, w, h);
        r = QRectF(x, y, w, h);
    }
    void get(QMarginsF &m)
    {
        double l, t, r, b;
        (*this)(l, t, r, b);
        m = QMarginsF(l, t, r, b);
    }

    void get(QString &s)
    {
        const std::size_t index = std::size_t(number());
        if (index < strings_.size()) {
            s = strings_[index];
            return;
        }
        QByteArray utf8(qsizetype(number()), Qt::Uninitialized);
        raw(utf8.data(), std::size_t(utf8.size()));
        s = QString::fromUtf8(utf8);
        strings_.push_back(s);
    }

    void get(QColor &c)
    {
        switch (ColourForm(number())) {
        case ColourForm::None: c = QColor(); return;
        case ColourForm::Rgb: c = QColor::fromRgba64(QRgba64::fromRgba64(number())); return;
        case ColourForm::Streamed: {
            QByteArray streamed(qsizetype(number()), Qt::Uninitialized);
            raw(streamed.data(), std::size_t(streamed.size()));
            QDataStream stream(streamed);
            stream >> c;
            return;
        }
        }
        throw std::runtime_error("encoded page has an unknown colour");
    }

    void get(QImage &image) { image = images_.at(std::size_t(number())); }

    void get(PageItem &item)
    {
        item =
            emplace(std::size_t(number()), std::make_index_sequence<std::variant_size_v<PageItem>>());
        std::visit([this](auto &kind) { fields(*this, kind); }, item);
    }
    template <std::size_t... Kinds>
    static PageItem emplace(std::size_t kind, std::index_sequence<Kinds...>)
    {
        PageItem item;
        if (!((kind == Kinds ? (item.emplace<Kinds>(), true) : false) || ...))
            throw std::runtime_error("encoded page has an unknown item");
        return item;
    }

    template <class T>
    void get(std::vector<T> &list)
    {
        list.resize(std::size_t(number()));
        for (T &each : list)
            get(each);
    }

    template <class T>
    void get(T &compound)
    {
        fields(*this, compound);
    }

    const QByteArray bytes_;
    std::size_t at_ = 0;
    const std::vector<QImage> &images_;
    std::vector<QString> strings_;
};

} // namespace

EncodedPage encodePage(const Page &page)
{
    Writer writer;
    writer(page);
    return writer.finish();
}

Page decodePage(const EncodedPage &encoded)
{
    Page page;
    Reader reader(encoded);
    reader(page);
    return page;
}

std::size_t PageStore::encodedBytes() const
{
    std::size_t bytes = 0;
    for (const EncodedPage &page : pages_)
        bytes += std::size_t(page.bytes.capacity());
    return bytes;
}

} // namespace reporting
