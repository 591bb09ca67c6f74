#pragma once

#include <QString>

// The floor: a bare QPainter program that draws the benchmark's pages (the same texts, rules
// and page breaks as the grouped layout) straight into QPdfWriter, with no engine at all.
// Returns the number of pages drawn.
int drawFloor(int rows, const QString& pdfPath);
