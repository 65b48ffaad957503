// What the page does with a chart that printed: the hook for showing, printing and saving
// its sheets. `bytes` is the chart's printer stream, from its first byte to the reset after
// its last sheet; `index` counts the charts printed since the page was opened, from 0.
export function chartPrinted(bytes, index) {
  const area = document.getElementById('print-area');
  area.textContent = `Charts printed: ${index + 1} (the last ${bytes.length} bytes).`;
}
