declare module 'cuthill-mckee' {
  /**
   * Cuthill–McKee numbering of a sparse pattern given as [row, column, ...] entries
   * (both halves of a symmetric pattern). Returns, for each node, its position.
   */
  export default function cuthillMckee(entries: ArrayLike<number>[], n: number): number[];
}
