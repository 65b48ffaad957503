// The page's tools module (tools/webtools: djidata's import, djiprint's sheets), loaded the
// first time the page needs it, so that the program starts without waiting for it.
let loading = null;

export function djitools() {
  if (!loading) {
    loading = import('./djitools.js').then((module) => module.default({
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    })).then(withLinksAsWritten);
    loading.catch(() => { loading = null; });
  }
  return loading;
}

// emscripten's readlink gives a link's target resolved against the link's folder, where the
// C library's gives it as written: djidata's writing of a set compares the target of its link
// `current` with the set folder's name, and would take the folder it just wrote for one
// left over. Paths through links resolve as before.
function withLinksAsWritten(tools) {
  const { FS } = tools;
  FS.readlink = (path) => {
    const { node } = FS.lookupPath(path);
    if (!node.node_ops.readlink) throw new FS.ErrnoError(28);  // EINVAL: no link
    return node.node_ops.readlink(node);
  };
  return tools;
}

// The stylesheet of the import and printing areas, screen and print.
const style = document.createElement('link');
style.rel = 'stylesheet';
style.href = 'djitools.css';
document.head.append(style);
