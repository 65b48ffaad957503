// djichart's key scripts (the --keys syntax) as the keystrokes a browser test presses, so a web
// test and the native run it is compared with share one script.

// Named keys of the scripts as KeyboardEvent.key names; BackTab is Shift with Tab.
const named = {
  enter: 'Enter',
  tab: 'Tab',
  backtab: 'Shift+Tab',
  esc: 'Escape',
  up: 'ArrowUp',
  down: 'ArrowDown',
  left: 'ArrowLeft',
  right: 'ArrowRight',
  home: 'Home',
  end: 'End',
  backspace: 'Backspace',
  delete: 'Delete',
  space: ' ',
};

// The keystrokes of a script. `{Poll N}` says when a busy program takes a key, which a browser
// cannot arrange; a test that needs it presses the key while the page is busy itself.
export function parseKeyScript(script) {
  const keys = [];
  for (const line of script.split(/\r?\n/)) {
    if (line.startsWith('#')) continue;
    for (let i = 0; i < line.length; ) {
      if (line.startsWith('{{', i)) {
        keys.push('{');
        i += 2;
        continue;
      }
      if (line[i] === '{') {
        const close = line.indexOf('}', i);
        const name = close < 0 ? undefined : line.slice(i + 1, close).toLowerCase();
        if (name === undefined || !(name in named)) {
          throw new Error(`key script: no named key at "${line.slice(i, i + 12)}"`);
        }
        keys.push(named[name]);
        i = close + 1;
        continue;
      }
      const ch = String.fromCodePoint(line.codePointAt(i));
      keys.push(ch);
      i += ch.length;
    }
  }
  return keys;
}
