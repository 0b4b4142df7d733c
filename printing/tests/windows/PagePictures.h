// Pages of a PDF as gray pictures (poppler's pdftoppm), and the rows of ink on them: a
// check of pages that hold no text pdftotext can read, such as Ghostscript's Type 3 fonts.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace printtest {

struct GrayPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // row by row, 0 black, 255 white
    uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A binary PGM ("P5") as pdftoppm writes it.
inline GrayPicture ReadPgm(const QString& path) {
    QFile file(path);
    GrayPicture picture;
    if (!file.open(QIODevice::ReadOnly)) return picture;
    const QByteArray data = file.readAll();
    QList<QByteArray> fields;
    int at = 0;
    while (fields.size() < 4 && at < data.size()) {
        while (at < data.size() && QChar::isSpace(data[at])) ++at;
        const int start = at;
        while (at < data.size() && !QChar::isSpace(data[at])) ++at;
        fields << data.mid(start, at - start);
    }
    ++at;  // the one white-space byte before the pixels
    if (fields.size() < 4 || fields[0] != "P5" || fields[3] != "255") return picture;
    picture.width = fields[1].toInt();
    picture.height = fields[2].toInt();
    const qsizetype size = static_cast<qsizetype>(picture.width) * picture.height;
    if (data.size() - at < size) return {};
    picture.pixels.assign(data.begin() + at, data.begin() + at + size);
    return picture;
}

inline std::vector<GrayPicture> PagePictures(const QString& pdf, int dpi) {
    QTemporaryDir folder;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-q"), QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                              pdf, folder.filePath(QStringLiteral("page"))});
    std::vector<GrayPicture> pages;
    if (!render.waitForFinished(60000)) return pages;
    QStringList names = QDir(folder.path()).entryList({QStringLiteral("page-*.pgm")}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.section('-', 1).section('.', 0, 0).toInt() < b.section('-', 1).section('.', 0, 0).toInt();
    });
    for (const QString& name : names) pages.push_back(ReadPgm(folder.filePath(name)));
    return pages;
}

// A sheet printed in landscape comes out of the printer turned a quarter to the left;
// this turns its picture back.
inline GrayPicture TurnedRight(const GrayPicture& sheet) {
    GrayPicture page;
    page.width = sheet.height;
    page.height = sheet.width;
    page.pixels.resize(sheet.pixels.size());
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            page.pixels[static_cast<std::size_t>(y) * page.width + x] = sheet.At(y, sheet.height - 1 - x);
    return page;
}

struct InkRow {
    int top = 0, bottom = 0, left = 0, right = 0;  // pixels, inclusive
    long ink = 0;                                    // sum of darkness
};

// The rows of text: runs of pixel rows holding ink, apart from one another by blank rows.
inline std::vector<InkRow> InkRows(const GrayPicture& page, uint8_t threshold = 128) {
    std::vector<InkRow> rows;
    bool inRow = false;
    for (int y = 0; y < page.height; ++y) {
        int left = -1, right = -1;
        long ink = 0;
        for (int x = 0; x < page.width; ++x) {
            if (page.At(x, y) >= threshold) continue;
            if (left < 0) left = x;
            right = x;
            ink += 255 - page.At(x, y);
        }
        if (left < 0) {
            inRow = false;
            continue;
        }
        if (!inRow) rows.push_back({y, y, left, right, 0});
        InkRow& row = rows.back();
        row.bottom = y;
        row.left = std::min(row.left, left);
        row.right = std::max(row.right, right);
        row.ink += ink;
        inRow = true;
    }
    return rows;
}

}  // namespace printtest
