// The price files the program starts on: the hook for the set the user imports. loadDataSet
// gives the seven files by name (TRNDHIST.DAT, TRH001.DAT ... TRH006.DAT) and whether they are
// the synthetic sample; this one always gives the sample, fetched from the site.
export const kPriceFileNames = ['TRNDHIST.DAT', 'TRH001.DAT', 'TRH002.DAT', 'TRH003.DAT',
  'TRH004.DAT', 'TRH005.DAT', 'TRH006.DAT'];

export async function loadDataSet() {
  const files = await Promise.all(kPriceFileNames.map(async (name) => {
    const response = await fetch(`sample/${name}`);
    if (!response.ok) throw new Error(`sample/${name}: ${response.status} ${response.statusText}`);
    return { name, bytes: new Uint8Array(await response.arrayBuffer()) };
  }));
  return { files, synthetic: true };
}
