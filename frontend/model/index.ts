// The project model: records, defaults, ids, materials, geometry and the project file.

export * from './types';
export * from './ids';
export * from './defaults';
export * from './materials';
export * from './boundary';
export * from './geometry';
export * from './project-file-writer';
export * from './project-file-reader';
export { readResults, readGroupResults, createGroupResultsMap } from './results-file';
