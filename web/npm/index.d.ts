// Vorlune's worlds in JavaScript: the types of index.js.
export type Order = 'columns' | 'rows';

export interface Stats {
  seed: number;
  sea: number; plain: number; forest: number; mountain: number; ice: number; desert: number;
  checksum: string;  // CRC-32 of the classes by columns, 8 hex digits
  islands: number; largest_land: number; lakes: number; coast: number;
}

export interface ExportOptions {
  scale?: number; stretch?: boolean; grid?: boolean; legend?: boolean; title?: boolean;
  relief?: number; colourBlind?: boolean;
}

export interface ExportedFile {
  name: string;
  bytes: Uint8Array;
  beside: {name: string; bytes: Uint8Array}[];  // a Tiled map's tileset
}

export type ExportFormat = 'heights' | 'aridity' | 'svg' | 'json' | 'csv' | 'npz' | 'tmx' | 'tmj' | 'glb';

export interface Vorlune {
  readonly width: 96;
  readonly height: 64;
  parseSeed(text: string): number;
  world(seed: number, options?: {order?: Order}): Uint8Array;
  fields(seed: number, options?: {order?: Order}): {height: Int32Array; aridity: Int32Array};
  stats(seed: number): Stats;
  picture(seed: number): Uint8Array;  // 576 x 384 RGBA
  exportWorld(seed: number, format: ExportFormat, options?: ExportOptions): ExportedFile;
}

export function load(): Promise<Vorlune>;
