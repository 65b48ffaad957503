// The browser tests, each run in every engine (a failing engine fails the run):
//   node run.mjs [--suite=harness|page] [--site=DIR] [--engines=chromium,firefox,webkit]
//                [--djichart=FILE] [--djidata=FILE] [--djiprint=FILE]
// The harness suite drives the harness's own fixture page; the page suite drives the site that
// `make web` builds (default build-web/site), and exits with 77 (skipped) when it is not built.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { parseArgs } from 'node:util';
import { engineNames, makeEngine } from './lib/engines.mjs';
import { serve } from './lib/server.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const { values: options } = parseArgs({
  options: {
    suite: { type: 'string', default: 'harness' },
    site: { type: 'string', default: path.join(root, 'build-web/site') },
    engines: { type: 'string', default: process.env.DJICHART_WEB_ENGINES ?? engineNames.join(',') },
    djichart: { type: 'string', default: path.join(root, 'build/djichart') },
    djidata: { type: 'string', default: path.join(root, 'build/tools/djidata/djidata') },
    djiprint: { type: 'string', default: path.join(root, 'build/tools/djiprint/djiprint') },
  },
});

const suite = await import(options.suite === 'page' ? './page.mjs' : './harness.mjs');
const site = suite.site ?? path.resolve(options.site);
if (!existsSync(path.join(site, 'index.html'))) {
  console.log(`the browser tests of the page are skipped: ${site} has no index.html (make web builds it)`);
  process.exit(77);
}
const env = { ...options, site, ...(await suite.prepare?.(options)) };

const server = await serve(site);
env.url = server.url;
after(() => server.close());

for (const name of options.engines.split(',')) {
  describe(name, () => {
    const engine = makeEngine(name);
    before(async () => {
      const started = performance.now();
      await engine.start();
      console.log(`# ${name}: started in ${Math.round(performance.now() - started)} ms`);
    });
    after(() => engine.close());
    for (const test of suite.tests) {
      it(test.name, { skip: test.pending, timeout: test.timeout ?? 60000 }, () => test.run(engine, env));
    }
  });
}
