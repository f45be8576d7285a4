#pragma once
// One board cell as plain data; base of the cell component Block, and the
// cell type the fittable-hand search reads.

struct GridElement {
    int RowId = 0;     // 0 = top row
    int ColumnId = 0;  // 0 = leftmost column
    int GridId = 0;    // box index, boxes numbered row by row from the top-left
    /// Counts as filled for line and box tests: occupied, previewed or line-highlighted.
    bool isFilled = false;
    /// Free to receive a piece or a bomb: nothing occupies it.
    bool isAvailable = true;
};
