#pragma once
// A small row-major int matrix: boards (at most 12x12) and piece shapes (at most 5x5).
// Cells hold 1 (occupied / part of the shape) or 0; row 0 is the top, column 0 the left.

#include <initializer_list>
#include <vector>

namespace BlockModules::Scripts {

class Matrix {
public:
    Matrix() = default;
    Matrix(int rows, int cols, int fill = 0);
    /// Rows of equal length, top row first; handy for shapes written out in code.
    Matrix(std::initializer_list<std::initializer_list<int>> rowValues);

    int Rows() const { return rows; }
    int Cols() const { return cols; }
    bool Empty() const { return rows == 0 || cols == 0; }

    int& operator()(int r, int c) { return cells[static_cast<std::size_t>(r * cols + c)]; }
    int operator()(int r, int c) const { return cells[static_cast<std::size_t>(r * cols + c)]; }

    const std::vector<int>& Cells() const { return cells; }

    friend bool operator==(const Matrix&, const Matrix&) = default;

private:
    int rows = 0;
    int cols = 0;
    std::vector<int> cells;
};

}  // namespace BlockModules::Scripts
